#!/bin/sh
# Long-running check, outside the default test command: 100 runs of the headless driver stopped by
# a signal and 100 whose server connection is dropped, at random moments, on a private server.
# Usage: tests/server/soak.sh [build folder] [repetitions]
set -e
build=${1:-build}
export VORM_REPETICOES=${2:-100}
export VORM_DB_DIR=${VORM_DB_DIR:-$(dirname "$0")/../../db}
exec "$build/tests/server/geracao/test_server_geracao" --gtest_filter='GerarInterrompidoTest.*'
