#!/bin/sh
# The browser tests: builds both pages (scripts/web.sh build), then drives
# them in Chromium (node + playwright-core, installed into tests/web by
# scripts/deps.sh web). Missing tools are an error, unless
# SKIP_BROWSER_TESTS=1 says to skip the browser tests when they are missing.
set -eu
cd "$(dirname "$0")/../.."

missing=""
for tool in emcmake emcc pyftsubset node /usr/bin/chromium; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -d tests/web/node_modules/playwright-core ] || missing="$missing playwright-core"
[ -d tests/web/node_modules/axe-core ] || missing="$missing axe-core"
[ -d tests/web/node_modules/scorm-again ] || missing="$missing scorm-again"
if [ -n "$missing" ]; then
    if [ "${SKIP_BROWSER_TESTS:-0}" = 1 ]; then
        echo "Browser tests SKIPPED (SKIP_BROWSER_TESTS=1; missing:$missing)"
        exit 0
    fi
    echo "Browser tests: missing$missing; install them with scripts/deps.sh web" >&2
    echo "(or set SKIP_BROWSER_TESTS=1 to skip the browser tests)" >&2
    exit 1
fi

WEB_BUILD_DIR="${WEB_BUILD_DIR:-build-web}"
case "$WEB_BUILD_DIR" in /*) ;; *) WEB_BUILD_DIR="$(pwd)/$WEB_BUILD_DIR" ;; esac
export WEB_BUILD_DIR
scripts/web.sh build
cd tests/web
exec node --test pages.test.js activities.test.js learners.test.js serving.test.js paste.test.js scorm.test.js preparation.test.js bilan.test.js
