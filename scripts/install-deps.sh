#!/usr/bin/env bash
# Installs what the module needs to build, run and test on Debian 12 (run as root).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libgl-dev
  qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libzip-dev libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev libxlsxwriter-dev
  googletest libgtest-dev eatmydata
  poppler-utils libxml2-utils unzip
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The server tests run the distribution's Firebird server binary as a private process of the test.
# Installing firebird3.0-server would also install and start a system service; only its binary is
# taken from the package instead, so no service exists and the machine's security database is
# never touched.
if [ ! -x /usr/sbin/firebird ] && [ ! -x /usr/local/libexec/vorm-firebird/firebird ]; then
  tmp=$(mktemp -d)
  (cd "$tmp" && { apt-get download firebird3.0-server || { apt-get update && apt-get download firebird3.0-server; }; } &&
    dpkg-deb -x firebird3.0-server_*.deb pacote)
  install -D -m 0755 "$tmp/pacote/usr/sbin/firebird" /usr/local/libexec/vorm-firebird/firebird
  rm -rf "$tmp"
fi
