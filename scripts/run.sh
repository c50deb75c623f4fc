#!/bin/sh
# Builds the programs and starts one of them in this terminal:
#     scripts/run.sh            lisorama
#     scripts/run.sh soniverb   soniverb
set -eu
cd "$(dirname "$0")/.."
program="${1:-lisorama}"
case "$program" in
    lisorama|soniverb) ;;
    *) echo "usage: scripts/run.sh [lisorama|soniverb]" >&2; exit 2 ;;
esac
scripts/deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$program"
exec "$build/$program/$program"
