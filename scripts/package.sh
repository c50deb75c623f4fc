#!/bin/sh
# Builds the Debian package the way a distribution builds one: the programs
# compiled with the distribution's flags (dpkg-buildflags: stack protector,
# _FORTIFY_SOURCE, relro, -z now), the C++ runtime as the system's shared
# library, installed under /usr, and every time in the package set to
# SOURCE_DATE_EPOCH (the last commit's time when it is not set), so that two
# builds of the same tree give the same bytes.
#
#   scripts/package.sh                  into build-package/
#   PACKAGE_BUILD_DIR=dir scripts/package.sh
#
# It prints the path of the package (lisorama-soniverb_VERSION-1_ARCH.deb).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PACKAGE_BUILD_DIR:-$root/build-package}"
case "$build" in
    /*) ;;
    *) build="$(pwd)/$build" ;;
esac
jobs="${JOBS:-$(nproc)}"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)"
    if [ -z "$SOURCE_DATE_EPOCH" ]; then
        # Not a git tree: the newest time among the sources.
        SOURCE_DATE_EPOCH="$(find "$root" -path "$root/build*" -prune -o -type f \
            -printf '%T@\n' | sort -n | tail -n 1 | cut -d. -f1)"
    fi
fi
export SOURCE_DATE_EPOCH

# Every hardening feature (bindnow is not among the defaults), unless the
# builder chose.
export DEB_BUILD_MAINT_OPTIONS="${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}"
# dpkg-buildflags maps the folder it runs in to "." in the debugging
# information: the sources' folder; the build's folder too.
cd "$root"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cflags="$(dpkg-buildflags --get CFLAGS) $cppflags -ffile-prefix-map=$build=build"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags -ffile-prefix-map=$build=build"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF -DSANITIZE=OFF -DSTATIC_CXX_RUNTIME=OFF \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
rm -rf "$build/deb"
(cd "$build" && cpack -G DEB -B "$build/deb" >/dev/null)
ls "$build"/deb/*.deb
