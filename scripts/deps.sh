#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# As root it runs apt-get; otherwise it prints the command to run.
set -eu

PACKAGES="g++ cmake make pkg-config libncurses-dev libsdl2-dev libvterm-dev libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev fonts-dejavu-core poppler-utils dpkg-dev libsndfile1-dev libsoundtouch-dev espeak-ng sox"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends $missing </dev/null
else
    echo "These Debian packages are missing:$missing" >&2
    echo "Install them with:" >&2
    echo "    sudo apt-get update && sudo apt-get install -y$missing" >&2
    exit 1
fi
