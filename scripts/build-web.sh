#!/usr/bin/env bash
# Builds the folder given (build/web/ by default, beside the native build): the page, its
# script, its manifest, icons and service worker, the program as WebAssembly and the
# console fonts it draws with, static files with relative paths that any web server can
# hand out. The program itself is built in the web preset's build-wasm/.
# Usage: scripts/build-web.sh [folder]
# The fonts are taken from the native build's choice and written uncompressed, by the
# brix_web_fonts program that BRIX_WEB_FONTS names (the browser test's set-up gives its own
# build's); without it the default preset builds one.
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build/web}

if ! command -v em++ >/dev/null; then
  echo "build-web.sh: emscripten's em++ is not installed: scripts/install-deps.sh installs it" >&2
  exit 1
fi
if ! command -v brotli >/dev/null; then
  echo "build-web.sh: brotli is not installed: scripts/install-deps.sh installs it" >&2
  exit 1
fi
if ! command -v rsvg-convert >/dev/null; then
  echo "build-web.sh: rsvg-convert, which draws the icons, is not installed:" \
    "scripts/install-deps.sh installs it" >&2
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

rm -rf "$site"
mkdir -p "$site"
cp build-wasm/site/index.html build-wasm/site/manifest.webmanifest \
  build-wasm/site/service-worker.js build-wasm/site/icon.svg build-wasm/site/brix.wasm "$site"
"$fonts" "$site"
# The icons that home screens and app lists take, drawn from the SVG one at whole multiples
# of its 64 units, so that its blocks stay sharp. The maskable one has the whole square
# black, the login box within the middle circle that every mask keeps; the home screen of
# an iPhone, which rounds the corners itself, gets a full square whose edges, cut off, are
# the icon's black margin.
rsvg-convert -w 192 -h 192 -o "$site/icon-192.png" "$site/icon.svg"
rsvg-convert -w 512 -h 512 -o "$site/icon-512.png" "$site/icon.svg"
rsvg-convert -b '#000000' --page-width 512 --page-height 512 --left 64 --top 64 -w 384 -h 384 \
  -o "$site/icon-maskable.png" "$site/icon.svg"
rsvg-convert -b '#000000' --page-width 180 --page-height 180 --left=-6 --top=-6 -w 192 -h 192 \
  -o "$site/apple-touch-icon.png" "$site/icon.svg"
scripts/stamp-web-worker.sh "$site"
# Each file that compresses, also compressed at its best, for servers that send a file's
# .br or .gz beside it to a browser that takes that (docs/SERVING.md); the PNG icons are
# compressed already. No time stamp or name inside, so that a rebuild gives the same bytes.
find "$site" -maxdepth 1 -type f ! -name '*.png' ! -name '*.gz' ! -name '*.br' \
  -exec gzip -9nkf {} + -exec brotli -Zkf {} +
echo "$site/: $(du -sh "$site" | cut -f1) of static files"
