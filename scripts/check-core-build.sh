#!/usr/bin/env bash
# Shows that the core builds and passes its tests on a machine without the terminal's
# libraries. This machine has them, so a pkg-config that knows only the allowed modules
# and CMake's switches that refuse packages stand in for their absence.
#
#   1. build-core/:     the core and its unit tests, without terminfo and SDL2 (no terminal
#                       and no window front end).
#   2. build-core-lib/: the core libraries alone, without libxcrypt either.
#
# Each step fails if its configure asks for a hidden module, or if a compile or link
# command names one of the hidden libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

real_pkg_config=$(command -v pkg-config)
jobs=$(nproc 2>/dev/null || echo 4)

# Writes a pkg-config into the build directory that behaves as if the named modules
# were not installed, and prints its path.
pkg_config_without() {
  local build=$1
  shift
  mkdir -p "$build"
  local wrapper="$build/pkg-config-without-hidden"
  {
    echo '#!/usr/bin/env bash'
    echo "hidden=($*)"
    echo 'for argument in "$@"; do'
    echo '  for module in "${hidden[@]}"; do'
    echo '    case "$argument" in'
    echo '      "$module" | "$module"[\<\>=\ ]*)'
    echo '        echo "Package $module was not found in the pkg-config search path." >&2'
    echo '        exit 1 ;;'
    echo '    esac'
    echo '  done'
    echo 'done'
    echo "exec \"$real_pkg_config\" \"\$@\""
  } >"$wrapper"
  chmod +x "$wrapper"
  echo "$root/$wrapper"
}

# Configures and builds one directory; the remaining arguments are CMake options.
configure_and_build() {
  local build=$1 hidden=$2
  shift 2
  local wrapper
  wrapper=$(pkg_config_without "$build" $hidden)
  # A fresh configure each time, so that no answer cached by an earlier one counts.
  rm -f "$build/CMakeCache.txt"
  cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIX_WERROR=ON \
    -DBRIX_TERMINAL=OFF -DBRIX_WINDOW=OFF \
    -DPKG_CONFIG_EXECUTABLE="$wrapper" \
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_Curses=ON \
    "$@"
  cmake --build "$build" -j "$jobs"
}

# Fails if any compile or link command of the build names one of the patterns.
refuse_in_commands() {
  local build=$1 pattern=$2
  if ninja -C "$build" -t commands | grep -E -i "$pattern"; then
    echo "check-core-build: the core's build commands above name $pattern" >&2
    exit 1
  fi
}

echo "== The core and its unit tests, without terminfo and SDL2"
configure_and_build build-core "tinfo ncursesw ncurses sdl2"
refuse_in_commands build-core 'tinfo|ncurses|sdl2|SDL'
ctest --test-dir build-core --output-on-failure -j "$jobs"

echo "== The core libraries alone, without libxcrypt as well"
configure_and_build build-core-lib "tinfo ncursesw ncurses sdl2 libxcrypt libcrypt" -DBRIX_TESTS=OFF
refuse_in_commands build-core-lib 'tinfo|ncurses|sdl2|SDL|crypt'

echo "check-core-build: the core builds without terminfo, SDL2 and libxcrypt"
