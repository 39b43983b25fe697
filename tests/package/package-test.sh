#!/usr/bin/env bash
# package-test.sh SOURCE-DIR WORK-DIR VERSION APP-ID
# Every check runs and reports; the test fails if any of them failed.
set -uo pipefail
source_dir=$1 version=$3 app_id=$4
work=$(cd "$2" && pwd)

failures=0
pass() { echo "PASS $1"; }
fail() { echo "FAIL $1${2:+: $2}"; failures=$((failures + 1)); }
# check NAME COMMAND...: passes when the command succeeds
check() {
    local name=$1
    shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}
# not COMMAND...: succeeds when the command fails
not() { ! "$@"; }
# quiet COMMAND...: shows the command's output only when it fails
quiet() {
    local output
    output=$("$@" 2>&1) || { echo "$output"; return 1; }
}

build="$work/build"
deb=$("$source_dir/scripts/make-package.sh" "$build") || {
    fail "the package builds"
    exit 1
}
pass "the package builds"

# The plain configure gives an optimised build and needs no test framework when tests are off.
check "a build without a type is Release" grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt"
check "tests off: GoogleTest and Google Benchmark not looked for" \
    not grep -qE '^(GTest|benchmark)_DIR:' "$build/CMakeCache.txt"

field() { dpkg-deb --field "$deb" "$1"; }
check "package name" test "$(field Package)" = zentavo
check "package version is the project's" test "$(field Version)" = "$version"
check "section" test "$(field Section)" = math
check "maintainer has an address" grep -qE '^[^<]+ <[^@>]+@[^>]+>$' <<<"$(field Maintainer)"
check "description has a summary and a body" test "$(field Description | wc -l)" -ge 3
# One package name a line, versions dropped.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6 \
    fonts-liberation2 fonts-comic-neue xdg-utils libcanberra0; do
    check "depends on $needed" grep -qxF "$needed" <<<"$depends"
done
recommends=$(field Recommends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for wanted in qt6-wayland sound-theme-freedesktop; do
    check "recommends $wanted" grep -qxF "$wanted" <<<"$recommends"
done

expected_files=(
    ./usr/bin/zentavo
    ./usr/libexec/zentavo/zentavo-launch
    ./usr/share/icons/hicolor/scalable/apps/zentavo.svg
    ./usr/share/icons/hicolor/symbolic/apps/zentavo-symbolic.svg
    ./usr/share/lintian/overrides/zentavo
    "./usr/share/applications/$app_id.desktop"
    ./usr/share/doc/zentavo/changelog.gz
    ./usr/share/doc/zentavo/copyright
    ./usr/share/man/man1/zentavo.1.gz
    "./usr/share/metainfo/$app_id.metainfo.xml"
)
for size in 16 22 24 32 48 64 128 256; do
    expected_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/zentavo.png")
done
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
expected=$(printf '%s\n' "${expected_files[@]}" | sort)
if [[ "$actual" == "$expected" ]]; then
    pass "file list"
else
    fail "file list" "$(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' | tr '\n' ' ')"
fi

# Errors and warnings fail the test; the rest is shown for the reader.
lintian_output=$(lintian --tag-display-limit 0 --display-info "$deb" 2>&1 | grep -v 'running with root privileges')
[[ -n "$lintian_output" ]] && echo "$lintian_output"
check "lintian reports no errors or warnings" not grep -qE '^[EW]:' <<<"$lintian_output"
check "lintian: the compiler's note is left out" not grep -q 'binary-has-unneeded-section' <<<"$lintian_output"
check "lintian: no override is left unused" not grep -q 'unused-override' <<<"$lintian_output"

# The same commit built again from another directory into another build tree, from files
# with other times, gives the same bytes.
elsewhere="$work/elsewhere"
rm -rf "$elsewhere" && mkdir -p "$elsewhere/source"
git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp --parents -P -t "$elsewhere/source")
epoch=$(git -C "$source_dir" log -1 --format=%ct)
if deb_again=$(SOURCE_DATE_EPOCH=$epoch "$elsewhere/source/scripts/make-package.sh" "$elsewhere/build"); then
    if cmp -s "$deb" "$deb_again"; then
        pass "a second build elsewhere gives the same .deb"
    else
        differs=$(diff <(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time) \
            <(dpkg-deb --fsys-tarfile "$deb_again" | tar -tv --full-time) | grep '^[<>]' | head -5)
        fail "a second build elsewhere gives the same .deb" "${differs:-the contents differ}"
    fi
else
    fail "a second build elsewhere gives the same .deb" "the second build failed"
fi
check "every time stamp is the last commit's" \
    test "$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)" = \
    "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')"

scratch=$(mktemp -d "$work/run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
check "unpacks" dpkg-deb -x "$deb" "$root"
zentavo="$root/usr/bin/zentavo"
check "the binary is stripped" not grep -q 'not stripped' <<<"$(file -b "$zentavo")"

# Each run gets a scratch home and current directory, so nothing of the user's is touched.
mkdir -p "$scratch/home" "$scratch/cwd" && chmod 700 "$scratch/home"
run=(env -C "$scratch/cwd" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/home")
out=$("${run[@]}" "$zentavo" --version 2>"$scratch/err")
status=$?
check "--version prints the name and version" test "$status:$(head -1 <<<"$out")" = "0:Zentavo $version"
check "--version writes nothing else" test ! -s "$scratch/err"
out=$("${run[@]}" "$zentavo" --help 2>/dev/null)
check "--help prints the usage" test "$?:$(head -1 <<<"$out")" = "0:Usage: zentavo [OPTION]..."
out=$("${run[@]}" "$zentavo" --calculate 2>"$scratch/err")
status=$?
check "an unknown argument is refused with status 2" test "$status:$out" = "2:"
check "an unknown argument gets one line" test "$(wc -l <"$scratch/err")" = 1
check "no window ran for the options" test ! -e "$scratch/cwd/Zentavo.INI"

# The window headless: still running after a while means it came up and waits for the user.
"${run[@]}" QT_QPA_PLATFORM=offscreen timeout 3 "$zentavo" 2>"$scratch/err"
status=$?
check "offscreen: the window runs until stopped" test "$status" = 124
[[ "$status" == 124 ]] || cat "$scratch/err"

# Under a private X server the window is mapped with its title.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    exec 5> >(cat >"$scratch/display")
    Xvfb -displayfd 5 -nolisten tcp -screen 0 1024x768x24 2>/dev/null &
    xvfb=$!
    exec 5>&-
    for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
    display=":$(cat "$scratch/display")"
    "${run[@]}" DISPLAY="$display" "$zentavo" 2>"$scratch/err" &
    app=$!
    # timeout is only a hang guard; search returns as soon as the window is mapped.
    if window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Zentavo$'); then
        pass "X11: the window is mapped with its title"
        # WM_CLASS(STRING) = "zentavo", "Zentavo": the class is the second.
        wm_class=$(DISPLAY=$display xprop -id "${window%%$'\n'*}" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
    else
        fail "X11: the window is mapped with its title" "$(cat "$scratch/err")"
    fi
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    check "X11: the platform plugin loaded" not grep -q 'Could not load the Qt platform plugin' "$scratch/err"
fi

desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
check "desktop-file-validate" desktop-file-validate "$desktop"
check "appstreamcli validate" quiet appstreamcli validate --no-net --pedantic "$metainfo"
check "the menu entry starts the installed launcher" grep -qx 'Exec=/usr/libexec/zentavo/zentavo-launch' "$desktop"
check "the launcher is an executable POSIX sh script" test -x "$root/usr/libexec/zentavo/zentavo-launch"
check "the launcher finds the installed program" \
    test "$(env -i "$root/usr/libexec/zentavo/zentavo-launch" --version 2>/dev/null | head -1)" = "Zentavo $version"
check "the menu entry names the window's class" grep -qx "StartupWMClass=${wm_class:-?}" "$desktop"
check "the launcher's icon is installed" grep -qx 'Icon=zentavo' "$desktop"
# Well-formed, square SVG: what an icon theme takes at any size.
svg_square='import sys, xml.etree.ElementTree as T
for name in sys.argv[1:]:
    box = T.parse(name).getroot().get("viewBox").split()
    assert box[2] == box[3], name'
check "the scalable and symbolic icons are square SVG" python3 -c "$svg_square" \
    "$root/usr/share/icons/hicolor/scalable/apps/zentavo.svg" \
    "$root/usr/share/icons/hicolor/symbolic/apps/zentavo-symbolic.svg"
check "the metainfo names the launcher" grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
check "the metainfo carries this release" grep -q "<release version=\"$version\" " "$metainfo"
news_versions=$(sed -n 's/^Zentavo \([0-9.]*\) (.*)$/\1/p' "$source_dir/NEWS")
check "the metainfo carries every release of NEWS" \
    test "$(grep -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)" = "$news_versions"
check "the changelog carries every release of NEWS" \
    test "$(zcat "$root/usr/share/doc/zentavo/changelog.gz" | sed -n 's/^zentavo (\(.*\)) .*/\1/p')" = "$news_versions"
for type in homepage bugtracker help vcs-browser; do
    check "the metainfo has a $type address" grep -q "<url type=\"$type\">https://" "$metainfo"
done
check "the metainfo asks for a screen the window fits" grep -q '<display_length compare="ge">' "$metainfo"
for control in pointing keyboard; do
    check "the metainfo supports $control input" grep -q "<control>$control</control>" "$metainfo"
done
check "the metainfo names the licence" grep -q '<project_license>MIT</project_license>' "$metainfo"
check "the copyright file holds the licence" grep -q 'Permission is hereby granted, free of charge' "$root/usr/share/doc/zentavo/copyright"
manual="$root/usr/share/man/man1/zentavo.1.gz"
check "the manual page renders without warnings" \
    test -z "$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)"
for section in OPTIONS KEYBOARD ENVIRONMENT "EXIT STATUS" FILES EXAMPLES BUGS; do
    check "the manual page has $section" grep -qx "\.SH \"\?$section\"\?" <<<"$(zcat "$manual")"
done
check "no placeholder is left in the installed texts" \
    not grep -l '@[A-Z_]*@' "$desktop" "$metainfo" <(zcat "$manual")
check "the manual page carries this version" grep -qF "\"Zentavo $version\"" <<<"$(zcat "$manual" | head -1)"

echo "$failures check(s) failed"
[[ $failures -eq 0 ]]
