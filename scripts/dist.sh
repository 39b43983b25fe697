#!/usr/bin/env bash
# Makes the release tarball, as a distribution takes it: the sources and debian/, under
# zentavo-<version>/, named for dpkg-source.
#   scripts/dist.sh OUT-DIR    prints the path of OUT-DIR/zentavo_<version>.orig.tar.xz
# In a git checkout the sources are the last commit's (`git archive`); tracked files changed
# since are taken too, and said so. Without .git (an unpacked tarball) they are the tree as it
# is, build/ left out. Either way they are packed alike, dated by the newest debian/changelog
# entry as dpkg-buildpackage dates the build: the same sources give the same bytes, from a
# checkout or from the tarball itself, whatever the umask, user or time of the run.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out_dir=$(cd "$1" && pwd)

changelog="$source_dir/debian/changelog"
version=$(sed -n '1s/^zentavo (\([^)-]*\)-[^)]*) .*/\1/p' "$changelog")
[[ -n "$version" ]] || { echo "dist: no upstream version on the first line of $changelog" >&2; exit 1; }
prefix="zentavo-$version"
tarball="$out_dir/zentavo_$version.orig.tar.xz"
# Single-threaded, so that the compressed bytes never depend on the number of processors.
compress=(xz -6 -T1 -c)

stamp=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)" +%s)
# pack DIR: its files under $prefix/, in name order, owned by root, modes made 0644 or 0755.
pack() {
    tar -C "$1" --exclude=./build --sort=name --format=gnu --mtime="@$stamp" \
        --owner=0 --group=0 --numeric-owner --mode=u+rw,go-w,go+rX \
        --transform="s,^\\.,$prefix," -cf - . | "${compress[@]}" >"$tarball.new"
}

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
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' EXIT
    git -C "$source_dir" archive --format=tar "$commit" | tar -C "$tree" -xf -
    pack "$tree"
else
    pack "$source_dir"
fi
mv "$tarball.new" "$tarball"
echo "$tarball"
