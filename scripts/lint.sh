#!/usr/bin/env bash
# The style checks of the test command: clang-format on every C++ file, then clang-tidy
# (the checks in .clang-tidy, warnings as errors) on every translation unit of a build.
# Usage: scripts/lint.sh [build directory with compile_commands.json, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

mapfile -t files < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"

echo "clang-tidy: the translation units of $build"
log="$build/clang-tidy.log"
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$(pwd)/(src|tests|bench)/.*\.cpp" > "$log" 2>&1 || true
# The browser program's own translation units, which only em++ compiles (make web), for
# its WebAssembly target and sysroot.
if [ -f build-wasm/compile_commands.json ] && command -v em++ >/dev/null; then
  echo "clang-tidy: the browser program's translation units of build-wasm"
  sysroot=$(NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" em++ --cflags | tr ' ' '\n' | grep -- '^--sysroot=')
  run-clang-tidy -p build-wasm -quiet -j "$(nproc)" -extra-arg=--target=wasm32-unknown-emscripten \
    -extra-arg="$sysroot" "$(pwd)/src/web/.*\.cpp" >> "$log" 2>&1 || true
fi
if grep -qE "(warning|error):" "$log"; then
  grep -E "(warning|error):" "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
  echo "clang-tidy found the problems above (all of its output: $log)" >&2
  exit 1
fi
