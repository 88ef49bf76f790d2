#!/usr/bin/env bash
# The graph of libraries in the architecture document, its block marked ```layers, is the
# one the build reads from the link lines (layers/graph.txt in the build): a change of
# links, or a library added, renamed or removed, shows here until the document says so.
# Usage: check-architecture-doc.sh <docs/ARCHITECTURE.md> <build's layers/graph.txt>
set -euo pipefail
doc=$1
graph=$2
drawn=$(awk '/^```layers$/ { inside = 1; next } inside && /^```$/ { exit } inside' "$doc")
if [ -z "$drawn" ]; then
  echo "FAIL: $doc has no block of the libraries' graph (\`\`\`layers)" >&2
  exit 1
fi
if ! diff -u --label "$doc" --label "the build's links" <(printf '%s\n' "$drawn") "$graph"; then
  echo "FAIL: the graph in $doc is not the build's: put the lines above marked + in its place" >&2
  exit 1
fi
