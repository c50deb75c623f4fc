#!/bin/sh
# The browser edition: builds both pages into build-web/ (lisorama.html and
# soniverb.html, each one self-contained file), and unless told only to
# build, serves that folder on http://localhost:8000/.
#
#   scripts/web.sh            build, then serve (PORT to change the port)
#   scripts/web.sh build      build only
set -eu
cd "$(dirname "$0")/.."
build="${WEB_BUILD_DIR:-build-web}"
# emscripten's tools run on node and look for their modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

for tool in emcmake emcc python3 pyftsubset; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web.sh: $tool is missing; install it with scripts/deps.sh web" >&2
        exit 1
    fi
done

emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target lisorama_page soniverb_page web_examples
ls -l "$build/lisorama.html" "$build/soniverb.html"

case "${1:-serve}" in
    build) ;;
    serve)
        port="${PORT:-8000}"
        echo "Serving $build on http://localhost:$port/ (lisorama.html, soniverb.html; Ctrl-C ends)"
        cd "$build" && exec python3 -m http.server "$port"
        ;;
    *)
        echo "usage: scripts/web.sh [build|serve]" >&2
        exit 2
        ;;
esac
