#!/bin/sh
# Builds the programs and starts one of them in this terminal, from the
# folder it is called from, with the arguments that follow the program's name:
#     scripts/run.sh                        lisorama (the built-in fable)
#     scripts/run.sh lisorama texte.txt     lisorama on a document
#     scripts/run.sh lisorama classe/       lisorama on a folder's list
#     scripts/run.sh soniverb               soniverb
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-lisorama}"
[ $# -gt 0 ] && shift
case "$program" in
    lisorama|soniverb) ;;
    *) echo "usage: scripts/run.sh [lisorama|soniverb] [arguments...]" >&2; exit 2 ;;
esac
"$root/scripts/deps.sh"
build="${BUILD_DIR:-build}"
case "$build" in
    /*) ;;
    *) build="$root/$build" ;;
esac
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$program" >&2
exec "$build/$program/$program" "$@"
