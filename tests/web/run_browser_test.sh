#!/usr/bin/env bash
# Runs a browser test (browser_test.mjs, or the file of this folder named), or fails with
# what it lacks: the set-up (scripts/install-deps.sh) installs all of it, so a missing tool
# is a fault of the machine, not a test to skip.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

missing=()
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || missing+=("chromium")
command -v node >/dev/null || missing+=("node")
[ -f "$here/node_modules/puppeteer-core/package.json" ] ||
  missing+=("puppeteer-core in tests/web/node_modules (npm ci)")
if [ ${#missing[@]} -gt 0 ]; then
  list=$(printf '%s, ' "${missing[@]}")
  echo "The browser test cannot run without ${list%, }: scripts/install-deps.sh installs" \
    "them, and -DBRIX_BROWSER_TESTS=OFF leaves the test out." >&2
  exit 1
fi
BRIX_CHROMIUM=$chromium exec node --test "$here/${1:-browser_test.mjs}"
