# The front door: `make` builds, `make run` runs Brix, `make test` runs every test. Each
# starts with the check of the packages it needs (scripts/packages/), so a machine without
# them is told which to install: building and running needs the build set alone, the tests
# the test set, packaging, hosting and the benchmarks the package set.
.PHONY: all build deps deps-test deps-package bench-build run run-window test lint core-check bench bench-ssh fuzz web serve-web serve-ssh clean install uninstall deb check-packages

all: build

deps:
	@scripts/install-deps.sh build
deps-test:
	@scripts/install-deps.sh build test
deps-package:
	@scripts/install-deps.sh build package

# The tests and the benchmarks are built where their frameworks are installed (make test
# asks for both), so the build set alone builds the programs.
build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/brix

run-window: build
	./build/brix-window

# Every test (the browser test on the page that make web builds, which ctest builds
# afresh before it), the install and the Debian packages (tests/package/), the style
# checks, the core alone without the front ends' libraries, then every test again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installing the packages needs root and a
# machine without brix, and the public SSH account's test needs root:
# SKIP_DEB_INSTALL=1 leaves those steps out.
SKIP_DEB_INSTALL ?=
test: deps-test deps-package
	cmake --preset default -DBRIX_TESTS=ON -DBRIX_BENCHMARKS=ON
	cmake --build --preset default
	ctest --preset default
	tests/package/check-install.sh
	SKIP_DEB_INSTALL="$(SKIP_DEB_INSTALL)" tests/package/check-deb.sh
	SKIP_DEB_INSTALL="$(SKIP_DEB_INSTALL)" tests/package/check-ssh-deb.sh
	scripts/lint.sh build
	scripts/check-core-build.sh
	cmake --preset asan -DBRIX_TESTS=ON -DBRIX_BENCHMARKS=ON
	cmake --build --preset asan
	ctest --preset asan

# The core (console, keyboard, tones, navigation, screens, settings) built and tested
# where terminfo and SDL2 cannot be found (build-core/), and its libraries built where
# libxcrypt cannot be found either (build-core-lib/).
core-check: deps-test
	scripts/check-core-build.sh

# clang-format and clang-tidy over every source file (part of `make test`).
lint: deps-test build
	scripts/lint.sh build

# The build with the benchmarks, which the package set's frameworks make.
bench-build: deps-package
	cmake --preset default -DBRIX_BENCHMARKS=ON
	cmake --build --preset default

bench: bench-build
	bench/run.sh

# SESSIONS guests at once (1000) at the Clock over SSH, through this machine's own sshd on
# port BENCH_SSH_PORT, beside dialog's sessions on the next port; not part of make test.
SESSIONS ?= 1000
BENCH_SSH_PORT ?= 2330
bench-ssh: bench-build
	SESSIONS="$(SESSIONS)" BENCH_SSH_PORT="$(BENCH_SSH_PORT)" bench/ssh/run.sh

# Both fuzz targets (the whole system, line reading alone) for FUZZ_SECONDS each, 60 by
# default, in build-fuzz/ with clang's libFuzzer under the sanitizers.
fuzz: deps-test
	scripts/fuzz.sh

# build/web/: Brix in the browser, static files for any web server (see the README).
web: deps-package
	scripts/build-web.sh

# Serves build/web/ to this machine alone, on port WEB_PORT, until Ctrl+C.
WEB_PORT ?= 8000
serve-web: web
	@echo "Brix in the browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# Brix over SSH for this machine's own user, without root: sshd on 127.0.0.1, port
# SSH_PORT, keys made once in build/ssh/, every connection forced into build/brix. It prints
# the ssh command to connect with and runs until Ctrl+C.
SSH_PORT ?= 2222
serve-ssh: deps-package build
	SSH_PORT="$(SSH_PORT)" scripts/serve-ssh.sh

# Brix where Debian puts games, under PREFIX; DESTDIR is honoured. CMake lists the files
# it put down, without DESTDIR, in build/install_manifest.txt, which make deb overwrites:
# build/installed_files.txt keeps them with DESTDIR for `make uninstall` to remove again.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"
	DESTDIR="$(DESTDIR)" awk '{ print ENVIRON["DESTDIR"] $$0 }' build/install_manifest.txt \
		> build/installed_files.txt

uninstall:
	scripts/uninstall.sh build/installed_files.txt

# The Debian packages for /usr, build/brix_<version>_<architecture>.deb and beside it
# build/brix-ssh_<version>_<architecture>.deb, which serves Brix to the public over SSH.
deb: deps-package build web
	cd build && cpack -G DEB

# A fresh Debian 12 root of the machine's own package sources in build-packages/, where the
# build set alone installs, builds Brix and runs build/brix --version; it prints how many
# packages and megabytes each set adds. Needs root and mmdebstrap; not part of make test.
check-packages:
	scripts/check-packages.sh

clean:
	rm -rf build build-asan build-core build-core-lib build-fuzz build-wasm
