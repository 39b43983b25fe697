# Thin wrapper over the CMake presets: `make run` starts the calculator, `make test` runs every test.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test asan bench format clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

run: build
	build/dev/app/zentavo

test: deps
	cmake --preset ci >/dev/null
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset ci >/dev/null
	cmake --build --preset ci -j $(JOBS) --target ini_bench
	build/ci/bench/ini_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
