#!/bin/sh
# Builds everything and runs every test twice: a normal build, then one with
# the address and undefined-behaviour sanitizers, then the browser tests of
# the two web pages (SKIP_BROWSER_TESTS=1 skips those when their tools are
# missing). With --fast: the normal build only, and its tests but the slow
# ones (ctest -LE slow), for everyday work.
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" = --fast ]; then
    scripts/deps.sh
    build="${BUILD_DIR:-build}"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j"$(nproc)"
    exec ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE slow
fi
if [ "${SKIP_BROWSER_TESTS:-0}" = 1 ]; then
    scripts/deps.sh
else
    scripts/deps.sh web
fi
jobs="$(nproc)"
build="${BUILD_DIR:-build}"

# The sources in the project's format (.clang-format), first: it takes a
# second and says which file is off.
scripts/format.sh --check

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

cmake -S . -B "$build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF
cmake --build "$build-sanitize" -j"$jobs"
ctest --test-dir "$build-sanitize" --output-on-failure -j"$jobs"
# Random keys through both programs in the sanitized build.
BUILD_DIR="$build" scripts/soak.sh 20000

# Both pages built with emscripten and driven in Chromium.
tests/web/run.sh
