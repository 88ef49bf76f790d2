# The front door: `make` builds, `make run` runs Brix, `make test` runs every test. Each
# starts with the package check, so a machine without the packages is told which to install.
.PHONY: all build deps run run-window test lint core-check bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: deps build
	./build/brix

run-window: deps build
	./build/brix-window

# Every test, the style checks, the core alone without the front ends' libraries, then
# every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake --preset default
	cmake --build --preset default
	ctest --preset default
	scripts/lint.sh build
	scripts/check-core-build.sh
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# The core (console, keyboard, tones, navigation, screens, settings) built and tested
# where ncursesw and SDL2 cannot be found (build-core/), and its libraries built where
# libxcrypt cannot be found either (build-core-lib/).
core-check: deps
	scripts/check-core-build.sh

# clang-format and clang-tidy over every source file (part of `make test`).
lint: build
	scripts/lint.sh build

bench: deps build
	bench/run.sh

# Both fuzz targets (the whole system, line reading alone) for FUZZ_SECONDS each, 60 by
# default, in build-fuzz/ with clang's libFuzzer under the sanitizers.
fuzz: deps
	scripts/fuzz.sh

clean:
	rm -rf build build-asan build-core build-core-lib build-fuzz
