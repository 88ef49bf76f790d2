#!/usr/bin/env bash
# Installs the browser test's driver, puppeteer-core, from the npm registry into
# tests/web/node_modules, exactly as tests/web/package-lock.json pins it, when the lock
# file has changed since the last install. Its install scripts are not run: it drives the
# Chromium that Debian installs and downloads no browser of its own.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"

installed=node_modules/.package-lock.json
if [ -f "$installed" ] && [ "$installed" -nt package-lock.json ]; then
  exit 0
fi
echo "Installing the browser test's npm modules (npm ci in tests/web)"
npm ci --ignore-scripts --no-audit --no-fund
