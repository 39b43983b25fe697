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

# The first build as ./build.sh package makes it, from the checkout, under the usual umask.
first="$work/first"
changes=$(umask 022 && "$source_dir/scripts/make-package.sh" "$first") || {
    fail "the packages build"
    exit 1
}
pass "the packages build"
# The package's version as the control file has it, and as file names have it: without an epoch.
revision=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -SVersion)
file_revision=${revision#*:}
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$first/zentavo_${file_revision}_$arch.deb"
dbgsym="$first/zentavo-dbgsym_${file_revision}_$arch.deb"
check "the .changes names the source, the package and its debug symbols" \
    test "$(sed -n 's/^Binary: //p' "$changes")" = "zentavo zentavo-dbgsym"
for file in "$deb" "$dbgsym" "$first/zentavo_$file_revision.dsc" "$first/zentavo_$version.orig.tar.xz"; do
    check "built: $(basename "$file")" test -s "$file"
done
check "the release tarball holds the sources under zentavo-$version/" \
    test "$(tar -tJf "$first/zentavo_$version.orig.tar.xz" | grep -c -v "^zentavo-$version/")" = 0

# The second from that release tarball unpacked elsewhere, without .git, under a umask that
# keeps everything to its owner: the packages must not tell the two apart.
second="$work/elsewhere/second"
rm -rf "$work/elsewhere" && mkdir -p "$work/elsewhere/release"
tar -C "$work/elsewhere/release" -xJf "$first/zentavo_$version.orig.tar.xz"
if (umask 077 && "$work/elsewhere/release/zentavo-$version/scripts/make-package.sh" "$second" >/dev/null); then
    pass "the release tarball builds without .git"
    for built in "zentavo_${file_revision}_$arch.deb" "zentavo-dbgsym_${file_revision}_$arch.deb" \
        "zentavo_$file_revision.debian.tar.xz" "zentavo_$version.orig.tar.xz" "zentavo_$file_revision.dsc"; do
        if cmp -s "$first/$built" "$second/$built"; then
            pass "umask 077, another directory, no .git: the same $built"
        else
            differs=$(diff <(dpkg-deb --fsys-tarfile "$first/$built" | tar -tv --full-time) \
                <(dpkg-deb --fsys-tarfile "$second/$built" | tar -tv --full-time) | grep '^[<>]' | head -5)
            fail "umask 077, another directory, no .git: the same $built" "${differs:-the contents differ}"
        fi
    done
else
    fail "the release tarball builds without .git"
fi

# A third under a Turkish locale, whose capital of "i" is no ASCII letter: nothing the build
# names or writes follows the locale's rules, so the packages have the same bytes. The locale
# is made for the build, as a machine may have none generated but C.
turkish="$work/turkish"
rm -rf "$turkish" "$work/locales" && mkdir -p "$work/locales"
if localedef -i tr_TR -f UTF-8 "$work/locales/tr_TR.UTF-8" >/dev/null 2>&1; then
    if (umask 022 && env LOCPATH="$work/locales" LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8 \
        "$source_dir/scripts/make-package.sh" "$turkish" >/dev/null 2>&1); then
        for built in "zentavo_${revision}_$arch.deb" "zentavo-dbgsym_${revision}_$arch.deb" \
            "zentavo_$version.orig.tar.xz" "zentavo_$revision.debian.tar.xz" "zentavo_$revision.dsc"; do
            check "LANG=tr_TR.UTF-8: the same $built" cmp -s "$first/$built" "$turkish/$built"
        done
    else
        fail "the packages build under LANG=tr_TR.UTF-8"
    fi
else
    echo "SKIP LANG=tr_TR.UTF-8: localedef cannot make the locale here"
fi

# dist.sh with OUT-DIR inside the unpacked tree (not build/; a name with wildcards; the tree
# itself), each run twice, so that the second finds the first's tarball there: the same bytes.
release="$work/elsewhere/release/zentavo-$version"
for out in "$release/out" "$release/o[u]t *" "$release" "$release/build/package"; do
    where=${out#"$release"}
    made=$("$release/scripts/dist.sh" "$out" 2>/dev/null) && made=$("$release/scripts/dist.sh" "$out" 2>/dev/null)
    check "dist.sh from the tarball into .${where:-/}, twice: the same tarball" \
        cmp -s "$made" "$first/zentavo_$version.orig.tar.xz"
    rm -f "$made"
    [[ "$out" == "$release" ]] || rm -rf "$out"
done
# From a checkout the sources are the last commit's, whatever OUT-DIR holds.
if [[ -e "$source_dir/.git" ]]; then
    rm -rf "$work/clone" && git clone -q --no-hardlinks "$source_dir" "$work/clone"
    made=$("$work/clone/scripts/dist.sh" "$work/clone/out" 2>/dev/null) &&
        made=$("$work/clone/scripts/dist.sh" "$work/clone/out" 2>/dev/null)
    check "dist.sh from a checkout into ./out, twice: out/ is not packed" \
        test "$(tar -tJf "$made" | grep -c "^zentavo-$version/out")" = 0
    rm -rf "$work/clone"
fi

# Another distribution's packager: the release tarball without debian/, configured by plain
# cmake with absolute install directories, as GNUInstallDirs allows, installed into a DESTDIR.
plain="$work/plain"
rm -rf "$plain" && mkdir -p "$plain"
tar -C "$plain" -xJf "$first/zentavo_$version.orig.tar.xz"
rm -r "$plain/zentavo-$version/debian"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if quiet cmake -S "$plain/zentavo-$version" -B "$plain/build" -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBEXECDIR=/usr/libexec \
    -DCMAKE_INSTALL_DATADIR=/usr/share; then
    pass "without debian/: cmake -S . -B b configures"
    if quiet cmake --build "$plain/build" -j "$jobs" &&
        DESTDIR="$plain/root" quiet cmake --install "$plain/build"; then
        pass "without debian/: it builds and installs into a DESTDIR"
        entry="$plain/root/usr/share/applications/$app_id.desktop"
        check "absolute directories: the menu entry is in /usr/share/applications" test -f "$entry"
        check "absolute directories: nothing lands under /usr/usr" test ! -e "$plain/root/usr/usr"
        check "absolute directories: the menu entry starts /usr/libexec/zentavo/zentavo-launch" \
            grep -qx 'Exec=/usr/libexec/zentavo/zentavo-launch' "$entry"
        check "absolute directories: the launcher finds the program in /usr/bin" \
            test "$(env -i "$plain/root/usr/libexec/zentavo/zentavo-launch" --version 2>/dev/null | head -1)" = "Zentavo $version"
        check "absolute directories: the manual page names the launcher" \
            grep -q '^\.IR /usr/libexec/zentavo/zentavo-launch ,$' "$plain/root/usr/share/man/man1/zentavo.1"
    else
        fail "without debian/: it builds and installs into a DESTDIR"
    fi
else
    fail "without debian/: cmake -S . -B b configures"
fi
rm -rf "$plain"

# debian/watch against a loopback copy of the releases page: each row the release files there
# and the version uscan must take as the newest.
watch="$work/watch"
rm -rf "$watch" && mkdir -p "$watch/releases"
python3 -u -m http.server --bind 127.0.0.1 --directory "$watch/releases" 0 >"$watch/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\) .*/\1/p' "$watch/server.log")
    [[ -n "$port" ]] && break
    sleep 0.1
done
sed "s|^https://[^ ]*/ |http://127.0.0.1:$port/ |" "$source_dir/debian/watch" >"$watch/watch"
check "debian/watch names one releases page" test "$(grep -c "^http://127.0.0.1:$port/ " "$watch/watch")" = 1
# name|the files|the newest version
watch_rows=(
    "this release, named as Debian names it|zentavo_$version.orig.tar.xz|$version"
    "a newer release|zentavo_1.0.0.orig.tar.xz zentavo_1.0.1.orig.tar.xz|1.0.1"
    "numbers compared as numbers|zentavo_1.9.0.orig.tar.xz zentavo_1.10.0.orig.tar.xz|1.10.0"
    "a release named as upstreams often do|zentavo_1.0.0.orig.tar.xz zentavo-1.2.0.tar.xz|1.2.0"
    "neither a signature, a Debian part nor another package|zentavo_1.0.0.orig.tar.xz zentavo_2.0.0.orig.tar.xz.asc zentavo_3.0.0-1.debian.tar.xz zentavo-doc_4.0.tar.xz|1.0.0"
)
for row in "${watch_rows[@]}"; do
    IFS='|' read -r name files want <<<"$row"
    rm -rf "${watch:?}/releases/"*
    for file in $files; do echo release >"$watch/releases/$file"; done
    report=$(cd "$watch" && uscan --watchfile "$watch/watch" --package zentavo --upstream-version 0 \
        --report --dehs 2>&1)
    got=$(sed -n 's|.*<upstream-version>\(.*\)</upstream-version>.*|\1|p' <<<"$report")
    if [[ "$got" == "$want" ]]; then pass "uscan: $name"; else fail "uscan: $name" "got '$got'"; fi
done
rm -rf "${watch:?}/releases/"* && echo release >"$watch/releases/zentavo_$version.orig.tar.xz"
report=$(cd "$watch" && uscan --watchfile "$watch/watch" --package zentavo --upstream-version "$version" \
    --report --dehs 2>&1)
check "uscan: this version is up to date with the releases page holding it" \
    grep -q '<status>up to date</status>' <<<"$report"
kill "$server"
wait "$server" 2>/dev/null

# Directories 0755, files 0644 or 0755, links as links: whoever built it, anyone can use it.
for package in "$deb" "$dbgsym"; do
    modes=$(dpkg-deb --fsys-tarfile "$package" | tar -tv | awk '{print $1}' | sort -u |
        grep -vxE 'drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx')
    check "$(basename "$package"): every mode is 0755 or 0644" test -z "$modes"
done
stamp=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$source_dir/debian/changelog" | head -n 1)" '+%Y-%m-%d %H:%M:%S')
check "every time stamp is the newest changelog entry's" \
    test "$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)" = "$stamp"

field() { dpkg-deb --field "$deb" "$1"; }
check "package name" test "$(field Package)" = zentavo
check "package version is the project's with a Debian revision" test "$(field Version)" = "$revision"
check "debian/changelog and NEWS are of the project's version" \
    quiet cmake -DZENTAVO_CMAKE_DIR="$source_dir/cmake" -DSOURCE="$source_dir" -DVERSION="$version" \
    -P "$source_dir/tests/package/VersionsAgree.cmake"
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
    ./usr/share/bash-completion/completions/zentavo
    ./usr/share/lintian/overrides/zentavo
    "./usr/share/applications/$app_id.desktop"
    ./usr/share/doc/zentavo/changelog.Debian.gz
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

# The source and the binary packages as Debian checks them: an error, a warning or a
# pedantic tag fails the test, informational and experimental ones are shown for the reader.
# Every override carries its reason in the overrides file.
lintian_output=$(lintian --pedantic -I -E --tag-display-limit 0 "$changes" 2>&1 |
    grep -v 'running with root privileges')
[[ -n "$lintian_output" ]] && echo "$lintian_output"
check "lintian --pedantic: no error, warning or pedantic tag" not grep -qE '^[EWP]:' <<<"$lintian_output"
check "lintian: no override is left unused" not grep -qE 'unused-override|mismatched-override' <<<"$lintian_output"
check "lintian: the compiler's note is left out" not grep -q 'binary-has-unneeded-section' <<<"$lintian_output"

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
check "--version ends with the copyright and licence" grep -qE '^Copyright .*'$'\n''License: ' <<<"$(tail -2 <<<"$out")"
check "--version writes nothing else" test ! -s "$scratch/err"
out=$("${run[@]}" "$zentavo" --help 2>/dev/null)
check "--help prints the usage" test "$?:$(head -1 <<<"$out")" = "0:Usage: zentavo [OPTION]..."
check "--help ends with where to report bugs" grep -qx 'Report bugs at <https://.*>\.' <<<"$(tail -1 <<<"$out")"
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
check "the menu files it under Utility;Calculator;" grep -qx 'Categories=Utility;Calculator;' "$desktop"
# Software centres find it by the same words and file it in the same place as the menu.
desktop_list() { sed -n "s/^$1=//p" "$desktop" | tr ';' '\n' | sed '/^$/d'; }
metainfo_list() { sed -n "s|^ *<$1>\(.*\)</$1>$|\1|p" "$metainfo"; }
check "the metainfo's keywords are the menu entry's" test "$(metainfo_list keyword)" = "$(desktop_list Keywords)"
check "the metainfo's categories are the menu entry's" test "$(metainfo_list category)" = "$(desktop_list Categories)"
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
check "the upstream changelog is NEWS" cmp -s <(zcat "$root/usr/share/doc/zentavo/changelog.gz") "$source_dir/NEWS"
check "the Debian changelog is debian/changelog" \
    cmp -s <(zcat "$root/usr/share/doc/zentavo/changelog.Debian.gz") "$source_dir/debian/changelog"
for type in homepage bugtracker help vcs-browser; do
    check "the metainfo has a $type address" grep -q "<url type=\"$type\">https://" "$metainfo"
done
check "the metainfo asks for a screen the window fits" grep -q '<display_length compare="ge">' "$metainfo"
for control in pointing keyboard; do
    check "the metainfo supports $control input" grep -q "<control>$control</control>" "$metainfo"
done
check "the metainfo names the licence" grep -q '<project_license>MIT</project_license>' "$metainfo"
# The licence paragraph of debian/copyright is LICENSE's text from its permission notice on.
licence_text=$(sed -n '/^ Permission/,$p' "$root/usr/share/doc/zentavo/copyright" | sed 's/^ //; s/^\.$//')
check "the copyright file holds the licence of LICENSE" \
    test "$licence_text" = "$(sed -n '/^Permission/,$p' "$source_dir/LICENSE")"
manual="$root/usr/share/man/man1/zentavo.1.gz"
check "the manual page renders without warnings" \
    test -z "$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)"
# The sections in the order of man-pages(7), KEYBOARD after OPTIONS.
check "the manual page has its sections in order" test "$(zcat "$manual" | sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' | tr '\n' ,)" = \
    "NAME,SYNOPSIS,DESCRIPTION,OPTIONS,KEYBOARD,EXIT STATUS,ENVIRONMENT,FILES,BUGS,EXAMPLES,AUTHORS,SEE ALSO,"
check "mandoc -Tlint finds nothing but long lines" \
    test -z "$(zcat "$manual" | mandoc -Tlint -W all 2>&1 | grep -v 'input text line longer than 80 bytes')"
check "no placeholder is left in the installed texts" \
    not grep -l '@[A-Z_]*@' "$desktop" "$metainfo" <(zcat "$manual")
check "the manual page carries this version" grep -qF "\"Zentavo $version\"" <<<"$(zcat "$manual" | head -1)"

echo "$failures check(s) failed"
[[ $failures -eq 0 ]]
