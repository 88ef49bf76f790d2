#!/usr/bin/env bash
# Writes into the page's service worker in FOLDER the files it keeps, every other file of
# the folder but the compressed copies that servers send in their stead, and their
# version, a hash of their names and bytes: a folder built with any change gets a worker
# that differs, and the browser takes the new files on the next visit.
# Run again over a stamped folder, it writes the lines afresh.
# Usage: stamp-web-worker.sh FOLDER
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1/service-worker.js" ]; then
  echo "usage: stamp-web-worker.sh FOLDER (a folder with service-worker.js)" >&2
  exit 2
fi
cd "$1"
mapfile -t files < <(find . -maxdepth 1 -type f ! -name service-worker.js ! -name '*.gz' \
  ! -name '*.br' -printf '%f\n' |
  LC_ALL=C sort)
version=$(sha256sum -- "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${files[@]}")
sed -i -e "s|^const kVersion = .*;\$|const kVersion = '$version';|" \
  -e "s|^const kFiles = .*;\$|const kFiles = [${list%, }];|" service-worker.js
grep -q "^const kVersion = '$version';\$" service-worker.js ||
  { echo "stamp-web-worker.sh: no version line in $1/service-worker.js" >&2; exit 1; }
