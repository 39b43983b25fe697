#!/usr/bin/env bash
# Builds and tests in a fresh Debian 12 system made by mmdebstrap, thrown away afterwards (as
# root: the system is a plain directory chroot). Used by CI.
#   scripts/chroot-test.sh package WORK-DIR
#       this machine's architecture with only the essential packages, build-essential and the build dependencies,
#       as a build machine has it: builds the source and binary packages from the release
#       tarball, installs them with what they depend on, and runs the autopkgtest's tests
#       (debian/tests/control) against the installed program.
#   scripts/chroot-test.sh i386 WORK-DIR
#       32-bit x86 with what `scripts/install-deps.sh test` installs there: builds everything
#       with warnings as errors (the ci preset) and runs the tests, but the package test,
#       which the other run covers.
# The packages and the logs are copied out into WORK-DIR.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
what=$1
mkdir -p "$2"
work=$(cd "$2" && pwd)
tarball=$("$source_dir/scripts/dist.sh" "$work")
tree=$(basename "$tarball" .orig.tar.xz)
tree="zentavo-${tree#zentavo_}"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Run inside the chroot, in /build, with the tarball there.
# shellcheck disable=SC2016 # expanded there
package_steps='set -eux
tar --same-permissions -xf zentavo_*.orig.tar.xz
apt-get build-dep -y --no-install-recommends "./$TREE"
# A failed build leaves its log to be copied out, and the tests that failed named.
(cd "$TREE" && DEB_BUILD_OPTIONS="parallel=$JOBS" dpkg-buildpackage -us -uc) >build.log 2>&1 || {
    grep -m 10 -A 8 "error:" build.log || tail -n 60 build.log
    grep -A 40 "^The following tests FAILED" build.log || true
    rm -rf "$TREE"
    touch FAILED
    exit 0
}
apt-get install -y --no-install-recommends ./zentavo_*.deb ./zentavo-dbgsym_*.deb
"$TREE/scripts/autopkgtest.sh" "$TREE"
rm -rf "$TREE"'

# shellcheck disable=SC2016 # expanded there
i386_steps='set -eux
tar --same-permissions -xf zentavo_*.orig.tar.xz
cd "$TREE"
scripts/install-deps.sh test
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$JOBS" >../build.log 2>&1 ||
    { grep -m 10 -A 8 "error:" ../build.log || tail -n 60 ../build.log; exit 1; }
ctest --preset ci -j "$JOBS" -LE package
cd .. && rm -rf "$TREE"'

case "$what" in
package)
    options=(--variant=buildd --architectures="$(dpkg --print-architecture)")
    steps=$package_steps
    ;;
i386)
    options=(--variant=buildd --architectures=i386)
    steps=$i386_steps
    ;;
*)
    echo "chroot-test: package or i386, not '$what'" >&2
    exit 2
    ;;
esac

rm -rf "$work/out"
mkdir -p "$work/out"
# shellcheck disable=SC2016 # mmdebstrap gives the hooks the chroot's path as $1
mmdebstrap "${options[@]}" \
    --customize-hook='mkdir "$1/build"' \
    --customize-hook="copy-in $tarball /build" \
    --customize-hook="chroot \"\$1\" env -C /build TREE=$tree JOBS=$jobs DEBIAN_FRONTEND=noninteractive sh -c '$steps'" \
    --customize-hook="sync-out /build $work/out" \
    bookworm /dev/null http://deb.debian.org/debian
if [[ -e "$work/out/FAILED" ]]; then
    echo "chroot-test: the package build failed; its whole log is $work/out/build.log" >&2
    exit 1
fi
