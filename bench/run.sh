#!/usr/bin/env bash
# The benchmarks: the grid and its diff and the pixel picture (Google Benchmark), brix as a
# whole process beside its peers, the whole system on a scripted front end, brix-window on
# an X server of its own, and the page of make web in headless Chromium.
# Usage: bench/run.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target brix brix_grid_bench brix_pixels_bench brix_password_check_bench brix_process_bench brix_scripted_bench brix_flood_bench
echo "== The picture and its diff, per present"
"$build/bench/brix_grid_bench" --benchmark_min_time=0.2
echo
echo "== The pixel picture of the grid, per update"
"$build/bench/brix_pixels_bench" --benchmark_min_time=0.2
echo
echo "== One password check of an installation hash by libxcrypt, as the native programs check"
"$build/bench/brix_password_check_bench"
echo
echo "== The whole process"
"$build/bench/brix_process_bench"
echo
echo "== A flood of input into one brix over SSH"
"$build/bench/brix_flood_bench"
echo
echo "== The whole system on a scripted front end: the navigation engine and the soak"
"$build/bench/brix_scripted_bench"
echo
echo "== brix-window on Xvfb: processor time idle and at the Clock"
cmake --build "$build" --target brix-window
bench/window_cpu.sh "$build"
echo
echo "== Brix in the browser: build/web/ in headless Chromium"
if command -v em++ >/dev/null && [ -d tests/web/node_modules/puppeteer-core ]; then
  scripts/build-web.sh >/dev/null
  node bench/web_bench.mjs
else
  echo "skipped: emscripten and the browser test's npm modules (scripts/install-deps.sh) are needed"
fi
