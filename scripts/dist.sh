#!/usr/bin/env bash
# Makes the release tarball, as a distribution takes it: the sources and debian/, under
# zentavo-<version>/, named for dpkg-source.
#   scripts/dist.sh OUT-DIR    prints the path of OUT-DIR/zentavo_<version>.orig.tar.xz
# In a git checkout it is `git archive` of the last commit; tracked files changed since are
# taken too (and said so), at the last commit's time. Without .git (an unpacked tarball) it
# packs the tree as it is, build/ left out, at the date of the newest debian/changelog entry,
# as dpkg-buildpackage dates the build then. Either way the same sources give the same bytes,
# whatever the umask, user or time of the run.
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

# .git is a directory in a clone and a file in a worktree of one.
if [[ -e "$source_dir/.git" ]]; then
    commit=HEAD
    if ! git -C "$source_dir" diff --quiet HEAD --; then
        echo "dist: the tarball includes the uncommitted changes to tracked files" >&2
        # A commit of the work tree dated as the last one, so the file times stay the same.
        time=$(git -C "$source_dir" log -1 --format=%ct)
        commit=$(GIT_AUTHOR_NAME=dist GIT_AUTHOR_EMAIL=dist@localhost GIT_AUTHOR_DATE="@$time" \
            GIT_COMMITTER_NAME=dist GIT_COMMITTER_EMAIL=dist@localhost \
            GIT_COMMITTER_DATE="@$time" git -C "$source_dir" stash create)
    fi
    # Files 0644 or 0755, directories 0755, as the tarball below the other branch has them.
    git -C "$source_dir" -c tar.umask=022 archive --format=tar --prefix="$prefix/" "$commit" |
        "${compress[@]}" >"$tarball.new"
else
    stamp=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)" +%s)
    tar -C "$source_dir" --exclude=./build --sort=name --format=gnu --mtime="@$stamp" \
        --owner=0 --group=0 --numeric-owner --mode=u+rw,go-w,go+rX \
        --transform="s,^\\.,$prefix," -cf - . | "${compress[@]}" >"$tarball.new"
fi
mv "$tarball.new" "$tarball"
echo "$tarball"
