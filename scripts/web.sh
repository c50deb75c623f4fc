#!/bin/sh
# The browser edition: builds both pages into build-web/ (lisorama.html and
# soniverb.html, each one self-contained file), and unless told only to
# build, serves them on http://127.0.0.1:8000/.
#
#   scripts/web.sh            build, then serve (PORT to change the port,
#                             HOST=0.0.0.0 to serve other machines too)
#   scripts/web.sh build      build only
#   scripts/web.sh scorm FILE... [-o PACKAGE.zip]
#                             builds, then makes a package for a school's
#                             learning platform (SCORM 1.2): a soniverb
#                             exercise with its recording, or a lisorama text
#                             (--soniverb or --lisorama says which when it
#                             can't be told; --test: the exercise as a test)
#
# Only the site is served: the two pages, the start page and its examples,
# copied to build-web/site/, never the build folder itself (its cache and
# compile commands tell the machine's paths).
set -eu
start="$PWD"
cd "$(dirname "$0")/.."
build="${WEB_BUILD_DIR:-build-web}"
# emscripten's tools run on node and look for their modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

for tool in emcmake emcc python3 pyftsubset node; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web.sh: $tool is missing; install it with scripts/deps.sh web" >&2
        exit 1
    fi
done

emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target lisorama_page soniverb_page web_examples package_info
[ "${1:-}" = scorm ] || ls -l "$build/lisorama.html" "$build/soniverb.html"

case "${1:-serve}" in
    build) ;;
    scorm)
        shift
        exec node web/make_package.js "$build" "$start" "$@"
        ;;
    serve)
        port="${PORT:-8000}"
        host="${HOST:-127.0.0.1}"
        site="$build/site"
        rm -rf "$site"
        mkdir -p "$site"
        cp "$build/index.html" "$build/lisorama.html" "$build/soniverb.html" "$site/"
        cp -R "$build/exemples" "$site/exemples"
        echo "Serving $site on http://$host:$port/ (lisorama.html, soniverb.html; Ctrl-C ends)"
        exec python3 -m http.server "$port" --bind "$host" --directory "$site"
        ;;
    *)
        echo "usage: scripts/web.sh [build|serve|scorm FILE... -o PACKAGE.zip]" >&2
        exit 2
        ;;
esac
