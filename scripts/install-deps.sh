#!/usr/bin/env bash
# Installs the Debian packages of the sets named, where any is missing: build (building and
# running Brix), test (make test, make lint, make fuzz) and package (make deb, make web,
# make serve-ssh and the benchmarks); the lists are in scripts/packages/. As root it runs
# apt-get; otherwise it prints the command to run. The test and package sets also bring
# node and npm, where no node is on PATH, and the page's and the browser test's npm modules.
# Usage: install-deps.sh SET...
set -euo pipefail
here=$(dirname "$0")
packages=()
mapfile -t packages < <("$here/package-set.sh" "$@")
# The test and package sets run the page in Chromium, driven from node.
browser=0
for set in "$@"; do
  [ "$set" = build ] || browser=1
done
if [ "$browser" = 1 ]; then
  # node and npm for the browser test's driver; a node from elsewhere serves as well.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Brix needs the Debian packages ${missing[*]}: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

if [ "$browser" = 1 ]; then
  "$here/install-browser-test.sh"
fi
