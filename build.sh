#!/usr/bin/env bash
# One entry point for people and CI. Each command first installs what is missing.
#   ./build.sh run     build and start the calculator
#   ./build.sh test    build with warnings as errors, run every test headless, then fuzz
#                      each fuzzer for 20 seconds
#   ./build.sh asan    the same tests under the address and undefined-behaviour sanitizers
#   ./build.sh fuzz N  build the fuzzers and run each for N seconds (default 600)
#   ./build.sh bench   build and run the settings-file benchmark
#   ./build.sh startup build and time the start-up against a bare Qt window (bench/startup.py)
#   ./build.sh idle    build and count the wake-ups when idle against a bare Qt window
#                      (bench/idle.py)
#   ./build.sh package build the Debian package from a Release build (build/package)
#   ./build.sh format  clang-format every tracked C++ file
#   ./build.sh format-check  fail when a tracked C++ file differs from clang-format
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)

configure_and_build() {
    scripts/install-deps.sh
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs" "${@:2}"
}

case "${1:-}" in
run)
    configure_and_build dev --target zentavo
    exec build/dev/app/zentavo
    ;;
test)
    configure_and_build ci
    ctest --preset ci -j "$jobs"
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
startup)
    configure_and_build ci --target zentavo bare_window
    bench/startup.py "${@:2}"
    ;;
idle)
    configure_and_build ci --target zentavo bare_window
    bench/idle.py "${@:2}"
    ;;
package)
    scripts/install-deps.sh
    scripts/make-package.sh build/package -DCMAKE_BUILD_TYPE=Release
    ;;
format)
    git ls-files '*.cpp' '*.h' | xargs clang-format -i
    ;;
format-check)
    scripts/install-deps.sh
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
    ;;
*)
    # The comment block at the top, however long it grows.
    sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
    exit 2
    ;;
esac
