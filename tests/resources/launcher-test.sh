#!/usr/bin/env bash
# launcher-test.sh BUILD-DIR WORK-DIR VERSION
# Installs the build into a scratch prefix and starts the menu's launcher as the desktop does:
# the settings file must land in the user's configuration directory and nowhere else, and
# what the launcher cannot use it must leave as it was.
set -uo pipefail
build=$1 version=$3
work=$(cd "$2" && pwd)/launcher
rm -rf "$work" && mkdir -p "$work"
prefix=$work/prefix

failures=0
check() {
    local name=$1
    shift
    if "$@"; then echo "PASS $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}
not() { ! "$@"; }
mode() { stat -c %a "$1"; }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL install"; exit 1; }
launcher=$prefix/libexec/zentavo/zentavo-launch
check "the launcher is shellcheck-clean POSIX sh" shellcheck -s sh "$launcher"
desktop=$prefix/share/applications/com.example.zentavo.desktop
check "the menu entry starts the launcher of this prefix" grep -qxF "Exec=$launcher" "$desktop"
check "the menu entry is valid" desktop-file-validate "$desktop"

# run NAME [VAR=VALUE...]: a run in a fresh home and current directory. Without a display the
# program ends at once with status 1, after reading and writing its settings file as always.
run() {
    local name=$1
    shift
    case_dir=$work/$name
    home=$case_dir/home cwd=$case_dir/cwd
    mkdir -p "$home" "$cwd"
    (cd "$cwd" && env -i PATH="$PATH" HOME="$home" QT_QPA_PLATFORM=xcb "$@" \
        "$launcher" >"$case_dir/out" 2>"$case_dir/err")
    status=$?
}
settings_in() { test -f "$1/Zentavo.INI"; }

run plain
check "plain: the status is the program's" test "$status" = 1
check "plain: ~/.config/zentavo is created 0700" test "$(mode "$home/.config/zentavo")" = 700
check "plain: ~/.config is created 0700 too" test "$(mode "$home/.config")" = 700
check "plain: the settings file lands there" settings_in "$home/.config/zentavo"
check "plain: and not where the launcher was started" not settings_in "$cwd"
check "plain: the program's own message only" grep -q '^zentavo: cannot open a window' "$case_dir/err"

run xdg XDG_CONFIG_HOME="$work/xdg/config"
check "XDG_CONFIG_HOME: the settings file lands under it" settings_in "$work/xdg/config/zentavo"
check "XDG_CONFIG_HOME: not under the home" test ! -e "$home/.config"

run relative XDG_CONFIG_HOME=relative/config
check "a relative XDG_CONFIG_HOME is ignored" settings_in "$home/.config/zentavo"
check "a relative XDG_CONFIG_HOME creates nothing" test ! -e "$cwd/relative"

mkdir -p "$work/kept/home/.config/zentavo" && chmod 755 "$work/kept/home/.config/zentavo"
run kept
check "an existing directory keeps its mode" test "$(mode "$home/.config/zentavo")" = 755
check "an existing directory gets the settings file" settings_in "$home/.config/zentavo"
check "an existing directory of mode 755 is no warning" not grep -q "^zentavo-launch" "$case_dir/err"

for shared in 777 775 1777; do
    mkdir -p "$work/shared$shared/home/.config/zentavo"
    chmod "$shared" "$work/shared$shared/home/.config/zentavo"
    run "shared$shared"
    check "a directory of mode $shared is kept as it is" test "$(mode "$home/.config/zentavo")" = "$shared"
    check "a directory of mode $shared gets the settings file" settings_in "$home/.config/zentavo"
    check "a directory of mode $shared is named in one warning" test "$(grep -c "^zentavo-launch: $home/.config/zentavo can be written by other users (mode $shared)$" "$case_dir/err")" = 1
done

mkdir -p "$work/linked/home/.config" "$work/linked/dotfiles"
ln -s "$work/linked/dotfiles" "$work/linked/home/.config/zentavo"
run linked
check "a link to a directory of the user's is used" settings_in "$work/linked/dotfiles"

mkdir -p "$work/file/home/.config" && echo keep >"$work/file/home/.config/zentavo"
run file
check "a file in the way: the program runs where it was started" settings_in "$cwd"
check "a file in the way is left as it was" test "$(cat "$home/.config/zentavo")" = keep
check "a file in the way is named" grep -q "^zentavo-launch: cannot create $home/.config/zentavo" "$case_dir/err"

if [[ $(id -u) -eq 0 ]]; then
    mkdir -p "$work/foreign/home/.config/zentavo"
    chown nobody "$work/foreign/home/.config/zentavo"
    run foreign
    check "another user's directory is not used" not settings_in "$home/.config/zentavo"
    check "another user's directory: the program runs where it was started" settings_in "$cwd"
    check "another user's directory is left as it was" \
        test "$(stat -c %U "$home/.config/zentavo")" = nobody
else
    echo "SKIP another user's directory (needs root to make one)"
fi

run relativehome
(cd "$cwd" && env -i PATH="$PATH" HOME=relative/home QT_QPA_PLATFORM=xcb "$launcher" 2>"$case_dir/err")
check "a relative HOME is ignored: the program runs where it was started" settings_in "$cwd"
check "a relative HOME creates nothing" test ! -e "$cwd/relative"
check "a relative HOME is named" grep -q "^zentavo-launch: neither XDG_CONFIG_HOME nor HOME is an absolute path; starting in $cwd" "$case_dir/err"
(cd "$cwd" && env -i PATH="$PATH" HOME=relative/home XDG_CONFIG_HOME="$work/relativehome/xdg" QT_QPA_PLATFORM=xcb "$launcher" 2>/dev/null)
check "an absolute XDG_CONFIG_HOME still counts beside a relative HOME" settings_in "$work/relativehome/xdg/zentavo"

run nohome
rm -rf "$home"
(cd "$cwd" && env -i PATH="$PATH" QT_QPA_PLATFORM=xcb "$launcher" 2>"$case_dir/err")
check "without a home the program runs where it was started" settings_in "$cwd"

# The arguments go through unchanged, and so does the exit status.
out=$(env -i PATH="$PATH" HOME="$work/plain/home" "$launcher" --version)
check "--version through the launcher" test "$?:$(head -1 <<<"$out")" = "0:Zentavo $version"
err=$(env -i PATH="$PATH" HOME="$work/plain/home" "$launcher" "--ver s" 2>&1 >/dev/null)
check "an argument with a blank arrives whole" test "$?:$err" = \
    "2:zentavo: unknown option '--ver s' (try 'zentavo --help')"

# However it is started: by a relative path with CDPATH exported (cd would print the
# directory it found there), through a link, through sh, by name on PATH.
(cd "$prefix" && env -i PATH="$PATH" CDPATH=/tmp:. HOME="$work/plain/home" \
    libexec/zentavo/zentavo-launch --version >"$work/cdpath.out" 2>&1)
check "a relative path with CDPATH exported" test "$?:$(head -1 "$work/cdpath.out")" = "0:Zentavo $version"
(cd "$prefix/libexec" && env -i PATH="$PATH" CDPATH=. HOME="$work/plain/home" \
    ./zentavo/zentavo-launch --version >"$work/cdpath-dot.out" 2>&1)
check "a relative path with CDPATH holding ." test "$?:$(head -1 "$work/cdpath-dot.out")" = "0:Zentavo $version"
mkdir -p "$work/links" && ln -sf "$launcher" "$work/links/zentavo-launch"
out=$(env -i PATH="$PATH" CDPATH=/ HOME="$work/plain/home" "$work/links/zentavo-launch" --version)
check "through a symbolic link" test "$?:$(head -1 <<<"$out")" = "0:Zentavo $version"
out=$(cd "$prefix/libexec/zentavo" && env -i PATH="$PATH" CDPATH=/ HOME="$work/plain/home" sh zentavo-launch --version)
check "through sh" test "$?:$(head -1 <<<"$out")" = "0:Zentavo $version"
out=$(cd / && env -i PATH="$work/links:$PATH" CDPATH=/ HOME="$work/plain/home" zentavo-launch --version)
check "by name on PATH" test "$?:$(head -1 <<<"$out")" = "0:Zentavo $version"

echo "$failures check(s) failed"
[[ $failures -eq 0 ]]
