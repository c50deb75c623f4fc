#!/bin/sh
# The C++ sources in the project's format (.clang-format).
#
#   scripts/format.sh           formats every tracked .cpp and .h in place
#   scripts/format.sh --check   changes nothing; lists the files that are
#                               off and fails when there is one
set -eu
cd "$(dirname "$0")/.."
files="$(git ls-files '*.cpp' '*.h')"
if [ "${1:-}" = --check ]; then
    off=""
    for f in $files; do
        clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || off="$off $f"
    done
    if [ -n "$off" ]; then
        echo "Not in the project's format (scripts/format.sh formats them):$off" >&2
        exit 1
    fi
    echo "Format: every C++ source is in the project's format."
else
    # shellcheck disable=SC2086
    clang-format -i $files
fi
