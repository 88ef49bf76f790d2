#!/usr/bin/env bash
# Removes what `make install` put down: every file in its copy of CMake's install manifest,
# then the folders of Brix's own (share/brix and share/doc/brix, and the folders in them)
# that are left empty. Shared folders such as games/ or share/man/man6 stay.
# Usage: scripts/uninstall.sh <the list of installed files>
set -euo pipefail
list="$1"
if [ ! -f "$list" ]; then
  echo "Nothing to uninstall: $list is missing (make install writes it)" >&2
  exit 1
fi

folders=()
# CMake ends the manifest's last line without a newline.
while IFS= read -r path || [ -n "$path" ]; do
  [ -n "$path" ] || continue
  rm -f -- "$path"
  folder=$(dirname -- "$path")
  while [[ "$folder/" == */share/brix/* || "$folder" == */share/doc/brix ]]; do
    folders+=("$folder")
    folder=$(dirname -- "$folder")
  done
done < "$list"

# A folder sorts before the folders in it, so in reverse order each is empty when its turn
# comes, unless something else has been put there.
if [ ${#folders[@]} -gt 0 ]; then
  printf '%s\n' "${folders[@]}" | sort -ru | while IFS= read -r folder; do
    rmdir --ignore-fail-on-non-empty -- "$folder"
  done
fi
rm -f -- "$list"
