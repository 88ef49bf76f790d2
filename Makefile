# The front door: `make` builds, `make run` runs Brix, `make test` runs every test.
.PHONY: all build deps run test bench clean

all: build

deps:
	@scripts/install-deps.sh

build:
	cmake --preset default
	cmake --build --preset default

run: deps build
	./build/brix

# Every test, then every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake --preset default
	cmake --build --preset default
	ctest --preset default
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench: deps build
	bench/run.sh

clean:
	rm -rf build build-asan
