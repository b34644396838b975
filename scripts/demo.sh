#!/usr/bin/env bash
# README command 1: installs what is needed, builds, creates the demo databases and runs the main job on them.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
DEMO_DIR=${DEMO_DIR:-$PWD/demo-out}
./build/tools/demo "$DEMO_DIR"
