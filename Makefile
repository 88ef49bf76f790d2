# The front door: `make` builds, `make run` runs Brix, `make test` runs every test. Each
# starts with the package check, so a machine without the packages is told which to install.
.PHONY: all build deps run run-window test lint core-check bench bench-ssh fuzz web serve-web serve-ssh clean install uninstall deb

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

# Every test (the browser test on the page that make web builds, which ctest builds
# afresh before it), the install and the Debian packages (tests/package/), the style
# checks, the core alone without the front ends' libraries, then every test again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installing the packages needs root and a
# machine without brix, and the public SSH account's test needs root:
# SKIP_DEB_INSTALL=1 leaves those steps out.
SKIP_DEB_INSTALL ?=
test: deps
	cmake --preset default
	cmake --build --preset default
	ctest --preset default
	tests/package/check-install.sh
	SKIP_DEB_INSTALL="$(SKIP_DEB_INSTALL)" tests/package/check-deb.sh
	SKIP_DEB_INSTALL="$(SKIP_DEB_INSTALL)" tests/package/check-ssh-deb.sh
	scripts/lint.sh build
	scripts/check-core-build.sh
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# The core (console, keyboard, tones, navigation, screens, settings) built and tested
# where terminfo and SDL2 cannot be found (build-core/), and its libraries built where
# libxcrypt cannot be found either (build-core-lib/).
core-check: deps
	scripts/check-core-build.sh

# clang-format and clang-tidy over every source file (part of `make test`).
lint: build
	scripts/lint.sh build

bench: deps build
	bench/run.sh

# SESSIONS guests at once (1000) at the Clock over SSH, through this machine's own sshd on
# port BENCH_SSH_PORT, beside dialog's sessions on the next port; not part of make test.
SESSIONS ?= 1000
BENCH_SSH_PORT ?= 2330
bench-ssh: deps build
	SESSIONS="$(SESSIONS)" BENCH_SSH_PORT="$(BENCH_SSH_PORT)" bench/ssh/run.sh

# Both fuzz targets (the whole system, line reading alone) for FUZZ_SECONDS each, 60 by
# default, in build-fuzz/ with clang's libFuzzer under the sanitizers.
fuzz: deps
	scripts/fuzz.sh

# build/web/: Brix in the browser, static files for any web server (see the README).
web: deps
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
serve-ssh: build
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
deb: build web
	cd build && cpack -G DEB

clean:
	rm -rf build build-asan build-core build-core-lib build-fuzz build-wasm
