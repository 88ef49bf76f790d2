#!/usr/bin/env bash
# The Debian packages of the sets named (scripts/packages/SET.txt: names, and comments
# after #), one a line, each once.
# Usage: package-set.sh SET...
set -euo pipefail
lists=$(dirname "$0")/packages
if [ $# -eq 0 ]; then
  echo "usage: package-set.sh SET... (the sets: $(find "$lists" -name '*.txt' -printf '%f\n' | sed 's/\.txt$//' | sort | xargs))" >&2
  exit 2
fi
for set in "$@"; do
  [ -f "$lists/$set.txt" ] || { echo "package-set.sh: no package set $set ($lists/$set.txt)" >&2; exit 2; }
done
for set in "$@"; do sed 's/#.*//' "$lists/$set.txt"; done | tr -s ' \t' '\n' | sed '/^$/d' | sort -u
