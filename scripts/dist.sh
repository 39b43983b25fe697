#!/usr/bin/env bash
# Makes the release tarball, as a distribution takes it: the sources and debian/, under
# zentavo-<version>/, named for dpkg-source.
#   scripts/dist.sh OUT-DIR    prints the path of OUT-DIR/zentavo_<version>.orig.tar.xz
# In a git checkout the sources are the last commit's (`git archive`); tracked files changed
# since are taken too, and said so. Without .git (an unpacked tarball) they are the tree as it
# is, build/ left out. Either way they are packed alike, dated by the newest debian/changelog
# entry as dpkg-buildpackage dates the build: the same sources give the same bytes, from a
# checkout or from the tarball itself, whatever the umask, user or time of the run. OUT-DIR
# may be anywhere, inside the tree as well: what it holds is never packed.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd -P)
mkdir -p "$1"
out_dir=$(cd "$1" && pwd -P)

# The upstream version as dpkg-source names the tarball: the changelog's, without the epoch
# and the Debian revision (1:1.0.0+dfsg-1 is 1.0.0+dfsg).
changelog="$source_dir/debian/changelog"
version=$(dpkg-parsechangelog -l "$changelog" -SVersion)
version=${version#*:}
[[ "$version" == *-* ]] && version=${version%-*}
[[ -n "$version" ]] || { echo "dist: no upstream version in $changelog" >&2; exit 1; }
prefix="zentavo-$version"
tarball="$out_dir/zentavo_$version.orig.tar.xz"
# Single-threaded, so that the compressed bytes never depend on the number of processors.
compress=(xz -6 -T1 -c)

stamp=$(dpkg-parsechangelog -l "$changelog" -STimestamp)
# pack DIR: its files under $prefix/, in name order, owned by root, modes made 0644 or 0755.
pack() {
    tar -C "$1" --sort=name --format=gnu --mtime="@$stamp" \
        --owner=0 --group=0 --numeric-owner --mode=u+rw,go-w,go+rX \
        --transform="s,^\\.,$prefix," -cf - . | "${compress[@]}" >"$tarball.new"
}

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# .git is a directory in a clone and a file in a worktree of one.
if [[ -e "$source_dir/.git" ]]; then
    commit=HEAD
    if ! git -C "$source_dir" diff --quiet HEAD --; then
        echo "dist: the tarball includes the uncommitted changes to tracked files" >&2
        # Named, so that a machine without a git identity can make the commit.
        commit=$(GIT_AUTHOR_NAME=dist GIT_AUTHOR_EMAIL=dist@localhost \
            GIT_COMMITTER_NAME=dist GIT_COMMITTER_EMAIL=dist@localhost \
            git -C "$source_dir" stash create)
    fi
    git -C "$source_dir" archive --format=tar "$commit" | tar -C "$tree" -xf -
else
    # The tree as it is, without the builds and without what this script and make-package.sh
    # put into OUT-DIR when it lies inside the tree. A directory left empty goes too, as a
    # checkout has none.
    excluded=(--exclude=./build)
    if [[ "$out_dir/" == "$source_dir/"* ]]; then
        # OUT-DIR's own name is taken literally, wildcards and all.
        inside=$(printf '%s' "${out_dir#"$source_dir"}/" | sed 's/[][*?\\]/\\&/g')
        for made in "zentavo_*" "zentavo-dbgsym_*" "$prefix" build.log; do
            excluded+=(--exclude=".$inside$made")
        done
    fi
    tar -C "$source_dir" "${excluded[@]}" -cf - . | tar -C "$tree" -xf -
    find "$tree" -mindepth 1 -depth -type d -empty -delete
fi
pack "$tree"
mv "$tarball.new" "$tarball"
echo "$tarball"
