#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# As root it runs apt-get; otherwise it prints the command to run.
#
#   scripts/deps.sh        the terminal programs and their tests
#   scripts/deps.sh web    also the browser edition (emscripten and binaryen,
#                          the reading font, fonttools to cut the fonts) and
#                          its tests (chromium, node, and playwright-core,
#                          axe-core and scorm-again from the npm registry into
#                          tests/web/node_modules)
set -eu
cd "$(dirname "$0")/.."

PACKAGES="g++ cmake make pkg-config libncurses-dev libsdl2-dev libvterm-dev libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev fonts-dejavu-core poppler-utils dpkg-dev libsndfile1-dev libsoundtouch-dev espeak-ng sox groff-base python3 libreoffice-calc-nogui lintian locales desktop-file-utils libglib2.0-bin clang-format"

if [ "${1:-}" = web ]; then
    PACKAGES="$PACKAGES emscripten binaryen fonts-opendyslexic fonttools chromium nodejs"
    # Debian's npm, unless node came with its own.
    command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
fi

# The browser tests' node packages, as the committed lock file pins them.
node_packages() {
    if [ "${1:-}" = web ] && { [ ! -d tests/web/node_modules/playwright-core ] ||
                               [ ! -d tests/web/node_modules/axe-core ] ||
                               [ ! -d tests/web/node_modules/scorm-again ]; }; then
        echo "Installing the browser tests' node packages into tests/web/node_modules"
        (cd tests/web && npm ci --no-audit --no-fund)
    fi
}

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -z "$missing" ]; then
    node_packages "${1:-}"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends $missing </dev/null
    node_packages "${1:-}"
else
    echo "These Debian packages are missing:$missing" >&2
    echo "Install them with:" >&2
    echo "    sudo apt-get update && sudo apt-get install -y$missing" >&2
    exit 1
fi
