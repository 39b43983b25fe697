#!/usr/bin/env bash
# One entry point for people and CI. Each command first installs what is missing.
#   ./build.sh run     build and start the calculator
#   ./build.sh test    build with warnings as errors, run every test headless, build and run
#                      the calculation's tests for 32-bit x86, then fuzz each fuzzer for 20 s
#   ./build.sh asan    the same tests under the address and undefined-behaviour sanitizers
#   ./build.sh fuzz N  build the fuzzers and run each for N seconds (default 600)
#   ./build.sh bench   build and run the settings-file benchmark
#   ./build.sh bench-csv  build and time a price list of a million rows against awk, miller
#                      and Python's decimal (bench/price_list.py)
#   ./build.sh startup build and time the start-up against a bare Qt window (bench/startup.py)
#   ./build.sh idle    build and count the wake-ups when idle against a bare Qt window
#                      (bench/idle.py)
#   ./build.sh dist    make the release tarball, build/package/zentavo_<version>.orig.tar.xz
#   ./build.sh package build the Debian source and binary packages from that tarball with
#                      dpkg-buildpackage, in build/package
#   ./build.sh chroot  as root, in fresh Debian 12 systems (mmdebstrap): build the packages with
#                      only the build dependencies installed, install them and run the
#                      autopkgtest; build everything for i386 and run the tests there
#   ./build.sh format  clang-format every tracked C++ file
#   ./build.sh format-check  fail when a tracked C++ file differs from clang-format, breaks a
#                      rule of .clang-tidy (builds the ci preset for that), or a shell script
#                      has a shellcheck finding
set -euo pipefail
cd "$(dirname "$0")"

# CMAKE_BUILD_PARALLEL_LEVEL, as CMake reads it, limits the jobs on a shared machine.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# configure_and_build PRESET [BUILD-OPTION...]: installs what the preset needs first.
configure_and_build() {
    case "$1" in
    run) scripts/install-deps.sh build run ;;
    fuzz) scripts/install-deps.sh fuzz ;;
    *) scripts/install-deps.sh test ;;
    esac
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs" "${@:2}"
}

case "${1:-}" in
run)
    configure_and_build run --target zentavo
    exec build/run/app/zentavo
    ;;
test)
    configure_and_build ci
    ctest --preset ci -j "$jobs"
    configure_and_build i386
    ctest --preset i386 -j "$jobs"
    configure_and_build fuzz
    fuzz/run.sh 20
    ;;
asan)
    configure_and_build asan
    ctest --preset asan -j "$jobs"
    ;;
fuzz)
    configure_and_build fuzz
    fuzz/run.sh "${2:-600}"
    ;;
bench)
    configure_and_build ci --target ini_bench
    build/ci/bench/ini_bench
    ;;
bench-csv)
    configure_and_build ci --target zentavo
    bench/price_list.py "${@:2}"
    ;;
startup)
    configure_and_build ci --target zentavo bare_window
    bench/startup.py "${@:2}"
    ;;
idle)
    configure_and_build ci --target zentavo bare_window
    bench/idle.py "${@:2}"
    ;;
dist)
    scripts/install-deps.sh package
    scripts/dist.sh build/package
    ;;
package)
    scripts/install-deps.sh package
    scripts/make-package.sh build/package
    ls build/package/*.deb
    ;;
chroot)
    scripts/install-deps.sh chroot package
    scripts/chroot-test.sh package build/chroot/package
    scripts/chroot-test.sh i386 build/chroot/i386
    ;;
format)
    scripts/install-deps.sh format
    git ls-files '*.cpp' '*.h' | xargs clang-format -i
    ;;
format-check)
    scripts/install-deps.sh format
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
    git ls-files '*.sh' | xargs shellcheck build.sh .ci/run
    # clang-tidy reads the compile commands and the generated headers of a configured tree.
    sources="$PWD/(decimal|calc|numbers|frame|app|ui|resources/draw|platform|tests|bench|fuzz)/"
    configure_and_build ci
    run-clang-tidy -quiet -p build/ci -j "$jobs" "$sources" >build/ci/clang-tidy.log 2>&1 ||
        { sed 's/\x1b\[[0-9;]*m//g' build/ci/clang-tidy.log | grep -E 'error:' | sort -u; exit 1; }
    scripts/install-deps.sh fuzz
    cmake --preset fuzz >/dev/null
    run-clang-tidy -quiet -p build/fuzz -j "$jobs" "$PWD/fuzz/" >build/fuzz/clang-tidy.log 2>&1 ||
        { sed 's/\x1b\[[0-9;]*m//g' build/fuzz/clang-tidy.log | grep -E 'error:' | sort -u; exit 1; }
    ;;
*)
    # The comment block at the top, however long it grows.
    sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
    exit 2
    ;;
esac
