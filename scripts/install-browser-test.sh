#!/usr/bin/env bash
# Installs the page's npm modules from the npm registry, exactly as each lock file pins them,
# into the folder's node_modules, where the lock file has changed since the last install:
# src/web (the scrypt of @noble/hashes that the page's password check calls, and esbuild,
# which bundles it into the page at build time) and tests/web (the browser test's driver,
# puppeteer-core). Their install scripts are not run: puppeteer-core drives the Chromium
# that Debian installs and downloads no browser of its own, and esbuild's binary comes in a
# package of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

for folder in src/web tests/web; do
  installed=$folder/node_modules/.package-lock.json
  if [ -f "$installed" ] && [ "$installed" -nt "$folder/package-lock.json" ]; then
    continue
  fi
  echo "Installing the page's npm modules (npm ci in $folder)"
  (cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund)
done
