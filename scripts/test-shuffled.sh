#!/usr/bin/env bash
# Runs every test program of build/ whole, its cases shuffled and repeated, each under a TMPDIR
# nested a few folders deep: a case that depends on what an earlier one left behind (a file, a
# setting, a variable) or on where the temporary folder is fails here, although each case passes
# alone as ctest runs them. Usage: scripts/test-shuffled.sh [repeat, default 2] [jobs, default nproc]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build
repeat=${1:-2}
jobs=${2:-$(nproc)}

# The programs ctest knows (their tests are registered with their environment), those with the
# most cases first so that the longest do not start last.
cases() {
  if [ -f "$1[1]_tests.cmake" ]; then grep -c '^add_test(' "$1[1]_tests.cmake"; else echo 0; fi
}
mapfile -t programs < <(find "$build" -name '*\[1\]_include.cmake' | sed 's/\[1\]_include\.cmake$//' |
  while read -r p; do echo "$(cases "$p") $p"; done | sort -rn | cut -d' ' -f2-)
if [ ${#programs[@]} -eq 0 ]; then
  echo "test-shuffled: no test programs under $build" >&2
  exit 1
fi

# The test databases are thrown away: their synchronous writes only cost time (several times the
# run's). eatmydata (scripts/install-deps.sh) turns them off when it is there.
nosync=()
if command -v eatmydata >/dev/null; then
  nosync=(eatmydata)
fi
export NOSYNC="${nosync[*]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The logs of the programs that fail stay here.
logs=$build/Testing/shuffled
rm -rf "$logs"
mkdir -p "$logs"

run_one() {
  local program=$1 work=$2 repeat=$3 logs=$4
  local name log tmp
  name=$(basename "$program")
  log=$work/$name.log
  tmp=$work/$name.tmp/a/b/c
  mkdir -p "$tmp"
  local env=()
  # ENVIRONMENT [==[A=1]==] [==[B=2]==] of the first registered case.
  mapfile -t env < <(grep -m1 -o 'ENVIRONMENT .*' "$program[1]_tests.cmake" | grep -o '\[==\[[^]]*\]==\]' |
    sed 's/^\[==\[//; s/\]==\]$//')
  # The seed is printed so that a failing order can be run again.
  local start=$SECONDS status=0 flags
  flags="--gtest_shuffle --gtest_random_seed=$((RANDOM % 99999 + 1)) --gtest_repeat=$repeat"
  echo "$program $flags" >"$log"
  (cd "$(dirname "$program")" &&
    env "${env[@]}" TMPDIR="$tmp" timeout 1800 $NOSYNC "$program" $flags --gtest_brief=1) >>"$log" 2>&1 ||
    status=$?
  if [ $status -eq 0 ]; then
    echo "ok     $name ($((SECONDS - start)) s)"
  else
    echo "FAILED $name (exit $status, $((SECONDS - start)) s)"
    # Brief output: the command line, the failures and the summary.
    cut -c1-300 "$log" | head -60 | sed 's/^/    /'
    cp "$log" "$logs/"
  fi
}
export -f run_one

start=$SECONDS
echo "Test programs shuffled, repeated $repeat times, TMPDIR nested ($jobs at a time):"
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$work" "$repeat" "$logs"
echo "($((SECONDS - start)) s)"
if compgen -G "$logs/*.log" >/dev/null; then
  echo "test-shuffled: test programs failed when run whole and shuffled; their logs are in $logs" >&2
  exit 1
fi
