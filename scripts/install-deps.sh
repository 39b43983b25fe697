#!/usr/bin/env bash
# Installs the Debian packages that a task needs, by group; no group: every group.
#   scripts/install-deps.sh [build|package|run|test|fuzz|format|chroot ...]
#     build    compile the program: the Build-Depends of debian/control, the compiler, and
#              Ninja for the presets
#     package  build the Debian packages (build, plus the packaging tools)
#     run      run it: the window's fonts, the website link's opener
#     test     the tests, benchmarks and their checks (the package test's included)
#     fuzz     clang with its sanitizer runtimes and libFuzzer
#     format   the formatting and lint checks (clang-format, clang-tidy, shellcheck)
#     chroot   the Debian 12 systems that CI builds and tests the packages in (mmdebstrap)
# Quick when everything is there already: apt is only called for missing packages.
set -euo pipefail
cd "$(dirname "$0")/.."

# The build dependencies as debian/control lists them, one a line, without their versions;
# debhelper-compat, which only the package build needs, left out.
build_depends() {
    sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/d;p}' debian/control |
        tr ',' '\n' | sed 's/[[(<].*//; s/^ *//; s/ *$//; /^$/d; /^debhelper-compat$/d'
}

declare -A groups=(
    [build]="build-essential ninja-build $(build_depends | tr '\n' ' ')"
    # debhelper provides debhelper-compat; git and xz make the release tarball.
    [package]="debhelper dpkg-dev git xz-utils file"
    # fonts for the window, the opener for the website link, the bell's sound
    [run]="fonts-liberation2 fonts-comic-neue xdg-utils sound-theme-freedesktop"
    # GoogleTest's sources (libgtest-dev) also build it for the 32-bit check with multilib.
    # weston and qt6-wayland: the Wayland tests; orca: what the screen reader says; devscripts:
    # uscan, which the package test runs on debian/watch; mawk, gawk, miller and time: the
    # price-list benchmark's rivals and its memory meter.
    [test]="libgtest-dev libgmock-dev libbenchmark-dev g++-multilib
            xvfb xauth xdotool openbox x11-utils weston qt6-wayland
            lintian desktop-file-utils appstream man-db mandoc shellcheck devscripts
            dbus at-spi2-core python3 python3-pyatspi dbus-daemon orca
            mawk gawk miller time"
    [fuzz]="clang libclang-rt-14-dev libfuzzer-14-dev"
    [format]="clang-format clang-tidy shellcheck"
    # arch-test lets mmdebstrap make an i386 system; gpg checks its keyring.
    [chroot]="mmdebstrap arch-test gpg"
)
# What each group needs of the others.
declare -A needs=([package]="build" [test]="build run package" [fuzz]="build")

wanted=("$@")
[[ ${#wanted[@]} -gt 0 ]] || wanted=("${!groups[@]}")
packages=()
for group in "${wanted[@]}"; do
    [[ -v "groups[$group]" ]] || { echo "install-deps: unknown group '$group'" >&2; exit 2; }
    for g in $group ${needs[$group]:-}; do
        # shellcheck disable=SC2206 # the lists are words
        packages+=(${groups[$g]})
    done
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg (unattended upgrades, a software centre) may hold apt's locks; apt-get is
# waited for up to ten minutes in all, with a line that says so, before this gives up.
deadline=$((SECONDS + 600))
log=$(mktemp)
trap 'rm -f "$log"' EXIT
apt_get() {
    local status said=
    while true; do
        status=0
        "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$((deadline - SECONDS)) "$@" 2>&1 | tee "$log" ||
            status=${PIPESTATUS[0]}
        [[ $status -ne 0 ]] && grep -q '^E: Could not get lock' "$log" && [[ $SECONDS -lt $deadline ]] ||
            return "$status"
        [[ -n $said ]] ||
            echo "install-deps: another apt or dpkg holds apt's lock; waiting for it, 10 minutes at most"
        said=yes
        sleep 5
    done
}
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
