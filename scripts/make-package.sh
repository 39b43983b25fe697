#!/usr/bin/env bash
# Builds the Debian package from a build tree of its own, without the tests.
#   scripts/make-package.sh BUILD-DIR [CMAKE-OPTION...]    prints the path of the .deb
# The configure is the plain one a packager runs (default generator; Release unless an option
# says otherwise). Used by `./build.sh package` and by the package test; installs nothing.
#
# The same commit gives the same bytes, wherever the checkout and the build tree are: every
# time stamp is the last commit's (SOURCE_DATE_EPOCH, unless the caller sets one), and the
# paths of both trees are mapped to fixed names in what the compiler records.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
build_dir=$(cd "$1" && pwd)
shift

if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
fi
# Read by the resource compiler and by CPack as well.
export SOURCE_DATE_EPOCH

# The compiler and linker flags Debian builds its packages with (hardening included). CMake
# has no CPPFLAGS, so the preprocessor's go in front of the compiler's. Read on the first
# configure of a build tree only.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
# Choice: no debug information, as the package's program is stripped and no debug package is
# made. It would only carry paths that no prefix map reaches (moc includes each header by a
# path relative to its output, through the build tree into the checkout) into the build id.
CXXFLAGS+=" -g0 -ffile-prefix-map=$source_dir=. -ffile-prefix-map=$build_dir=build"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS

cmake -S "$source_dir" -B "$build_dir" -DBUILD_TESTING=OFF -DZENTAVO_DEBIAN_PACKAGE=ON "$@" >&2
cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack -G DEB >&2)
ls "$build_dir"/*.deb
