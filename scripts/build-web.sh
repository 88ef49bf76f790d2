#!/usr/bin/env bash
# Builds build-web/: the page, its script, its manifest, icon and service worker, the
# program as WebAssembly and the console fonts it draws with, static files with relative
# paths that any web server can hand out.
# The fonts are taken from the native build's choice and written uncompressed, by the
# brix_web_fonts program that BRIX_WEB_FONTS names (the browser test's set-up gives its own
# build's); without it the default preset builds one.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v em++ >/dev/null; then
  echo "build-web.sh: emscripten's em++ is not installed: scripts/install-deps.sh installs it" >&2
  exit 1
fi
# Debian's emscripten finds its JavaScript modules where Debian's node keeps them.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

fonts=${BRIX_WEB_FONTS:-}
if [ -z "$fonts" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target brix_web_fonts
  fonts=build/src/web/brix_web_fonts
fi
cmake --preset web >/dev/null
cmake --build --preset web

rm -rf build-web
mkdir -p build-web
cp build-wasm/site/index.html build-wasm/site/page.js build-wasm/site/manifest.webmanifest \
  build-wasm/site/service-worker.js build-wasm/site/icon.svg build-wasm/site/brix.js \
  build-wasm/site/brix.wasm build-web/
"$fonts" build-web
scripts/stamp-web-worker.sh build-web
echo "build-web/: $(du -sh build-web | cut -f1) of static files"
