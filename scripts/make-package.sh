#!/usr/bin/env bash
# Builds the Debian package from a build tree of its own, without the tests.
#   scripts/make-package.sh BUILD-DIR [CMAKE-OPTION...]    prints the path of the .deb
# The configure is the plain one a packager runs (default generator; Release unless an option
# says otherwise). Used by `./build.sh package` and by the package test; installs nothing.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
shift

# The compiler and linker flags Debian builds its packages with (hardening included). CMake
# has no CPPFLAGS, so the preprocessor's go in front of the compiler's. Read on the first
# configure of a build tree only.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS

cmake -S "$source_dir" -B "$build_dir" -DBUILD_TESTING=OFF -DZENTAVO_DEBIAN_PACKAGE=ON "$@" >&2
cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack -G DEB >&2)
ls "$build_dir"/*.deb
