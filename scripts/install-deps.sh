#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zentavo need.
# Quick when everything is there already: apt is only called for missing packages.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev libcanberra-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # fuzzing: clang with its sanitizer runtimes and libFuzzer
    clang libclang-rt-14-dev libfuzzer-14-dev
    # formatting check
    clang-format
    # run: fonts for the window, the opener for the website link, the bell's sound
    fonts-liberation2 fonts-comic-neue xdg-utils sound-theme-freedesktop
    # tests on Wayland: a headless compositor and Qt's Wayland platform
    weston qt6-wayland
    # tests under a real X server, with a window manager
    xvfb xauth xdotool openbox x11-utils
    # the Debian package: building it, and the package test's checks
    dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db
    # the website link over AT-SPI, as a screen reader sees it
    dbus at-spi2-core python3-pyatspi
    # what the screen reader says, from its debug output
    orca
    # the start-up benchmark's session bus
    dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
