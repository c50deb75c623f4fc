#!/bin/sh
# Random keys through both programs on the headless backend, under the
# address and undefined-behaviour sanitizers (see tests/soak/soak.cpp).
#
#   scripts/soak.sh [KEYS]            KEYS per program, 1000000 by default
#   scripts/soak.sh --replay SEED     plays a failed run again, showing its keys
#
# Further options go to the soak as they are (--seed BASE, --jobs J,
# --program NAME); SOAK_JOBS sets the number of runs at once (4).
# The last line reads "keys: N, runs: R, failures: F"; the exit status is 0
# only without failures.
set -eu
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}-sanitize"
keys=1000000
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    keys="$1"
    shift
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target soak >/dev/null
exec "$build/tests/soak" --keys "$keys" "$@"
