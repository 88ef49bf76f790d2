#!/usr/bin/env bash
# Every command and file that a test declares it needs (brix_test_needs, listed in the
# build's test_needs.txt) comes from a package that the build or test set installs: one of
# theirs, one they depend on, or one that every Debian system has (priority required or
# important). A command found outside Debian's packages, such as a node installed by
# other means, is taken as the machine's own. A needed thing that is missing or comes
# from another package fails, with the package's name.
# Usage: check-test-packages.sh <test_needs.txt>
set -euo pipefail
needs=$1
here=$(cd "$(dirname "$0")/../.." && pwd)

mapfile -t sets < <("$here/scripts/package-set.sh" build test)
# apt-cache prints each package the recursion reaches on a line of its own, unindented.
covered=$(
  {
    apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
      --no-breaks --no-replaces --no-enhances "${sets[@]}" | grep -v '^[ <]'
    # shellcheck disable=SC2016 # dpkg-query's fields, not the shell's
    dpkg-query -W -f '${Package} ${Priority}\n' | awk '$2 == "required" || $2 == "important" { print $1 }'
  } | sort -u
)

# The package that installed a path, or nothing; with /usr merged, a path may be known to
# dpkg under its other name.
owner() {
  local path
  for path in "$1" "$(realpath -m "$1")"; do
    for name in "$path" "${path#/usr}" "/usr$path"; do
      dpkg-query -S "$name" 2>/dev/null | grep -v '^diversion' | head -n 1 | cut -d: -f1 && return
    done
  done
}

failed=0
checked=0
while read -r tests kind needed; do
  if [ "$kind" = COMMANDS ]; then
    path=$(command -v "$needed" || PATH=/usr/sbin:/sbin command -v "$needed" || true)
    if [ -z "$path" ]; then
      echo "FAIL: $tests needs the command $needed, which is not installed: its package belongs in scripts/packages/test.txt" >&2
      failed=1
      continue
    fi
  else
    path=$needed
    if [ ! -e "$path" ]; then
      echo "FAIL: $tests needs $path, which is not installed: its package belongs in scripts/packages/test.txt" >&2
      failed=1
      continue
    fi
  fi
  package=$(owner "$path")
  checked=$((checked + 1))
  what=$path
  [ "$kind" = FILES ] || what="$needed ($path)"
  if [ -z "$package" ]; then
    echo "$tests: $what comes from no Debian package: taken as the machine's own"
  elif ! grep -qx "$package" <<<"$covered"; then
    echo "FAIL: $tests needs $what from the package $package, which neither the build nor the test set brings: add it to scripts/packages/test.txt" >&2
    failed=1
  fi
done <"$needs"
echo "$checked needs of the tests checked against the build and test sets"
exit "$failed"
