#!/usr/bin/env bash
# Builds the Debian source and binary packages (with the -dbgsym package) from the release
# tarball, as a distribution's build machine does: dist.sh makes the tarball in OUT-DIR, it is
# unpacked there and dpkg-buildpackage builds it, unsigned.
#   scripts/make-package.sh OUT-DIR    prints the path of the .changes
# The build dependencies must be installed (`scripts/install-deps.sh package`); this installs
# nothing. dpkg-buildpackage dates everything by the newest debian/changelog entry
# (SOURCE_DATE_EPOCH) and maps the build's paths away, so the same sources give the same bytes
# in any directory.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
tarball=$("$source_dir/scripts/dist.sh" "$1")
out_dir=$(dirname "$tarball")
name=$(basename "$tarball" .orig.tar.xz)
tree="$out_dir/zentavo-${name#zentavo_}"

# OUT-DIR the parent of the very tree this runs from: unpacking there would remove the sources.
if [[ "$tree" -ef "$source_dir" ]]; then
    echo "make-package: $tree is this source tree; give another OUT-DIR" >&2
    exit 2
fi
rm -rf "$tree"
# With the tarball's modes, not the caller's umask: the source package keeps them.
tar -C "$out_dir" --same-permissions -xf "$tarball"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc >"$out_dir/build.log" 2>&1) || {
    tail -n 40 "$out_dir/build.log" >&2
    echo "make-package: dpkg-buildpackage failed; the whole log is $out_dir/build.log" >&2
    exit 1
}
version=$(cd "$tree" && dpkg-parsechangelog -SVersion)
rm -rf "$tree"
echo "$out_dir/zentavo_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
