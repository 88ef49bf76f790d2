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
run-clang-tidy -p "$build" -quiet -j "$(nproc)" -warnings-as-errors='*' \
  "$(pwd)/(src|tests|bench)/.*\.cpp" > "$build/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u >&2
  echo "clang-tidy found the problems above (all of its output: $build/clang-tidy.log)" >&2
  exit 1
}
