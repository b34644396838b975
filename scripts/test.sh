#!/usr/bin/env bash
# README command 2: installs what is needed, builds and runs every test: each case on its own
# (ctest), then each test program whole, its cases shuffled and repeated, under a nested TMPDIR
# (scripts/test-shuffled.sh), so that a case depending on another's leftovers cannot pass unseen.
# Arguments go to ctest and then only ctest runs (e.g. -L unit while working on something).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
# The test databases are thrown away: eatmydata spares their synchronous writes, which otherwise
# take most of the run.
(cd build && eatmydata ctest --output-on-failure -j"$(nproc)" "$@")
if [ $# -eq 0 ]; then
  ./scripts/test-shuffled.sh 2
fi
