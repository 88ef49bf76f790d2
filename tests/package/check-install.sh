#!/usr/bin/env bash
# `make install` with a DESTDIR puts down exactly Brix's files under the prefix (the
# default and one given), the installed program runs, and `make uninstall` takes every
# file and every folder of Brix's own away again.
set -euo pipefail
cd "$(dirname "$0")/../.."
make=${MAKE:-make}
record=build/installed_files.txt
stage=$(mktemp -d)
saved=$(mktemp)
# The record of a real installation, if there is one, must survive the test's own.
had_record=false
if [ -f "$record" ]; then
  cp "$record" "$saved"
  had_record=true
fi
restore() {
  if $had_record; then cp "$saved" "$record"; fi
  rm -rf "$stage" "$saved"
}
trap restore EXIT

expected=(games/brix share/man/man6/brix.6.gz share/doc/brix/copyright share/doc/brix/changelog.gz)
if [ -e build/brix-window ]; then
  expected+=(games/brix-window share/man/man6/brix-window.6.gz
    share/applications/brix-window.desktop share/icons/hicolor/scalable/apps/brix.svg)
fi
web=$(sed -n 's/^BRIX_WEB_DIR:PATH=//p' build/CMakeCache.txt)
if [ -d "$web" ]; then
  while IFS= read -r file; do
    expected+=("share/brix/web/$file")
  done < <(cd "$web" && find . ! -type d | sed 's|^\./||')
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

for given in "" /usr; do
  prefix=${given:-/usr/local}
  root="$stage$prefix"
  if [ -n "$given" ]; then
    "$make" --no-print-directory install DESTDIR="$stage" PREFIX="$given" >/dev/null
  else
    "$make" --no-print-directory install DESTDIR="$stage" >/dev/null
  fi
  if ! layout=$(diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$stage" && find . ! -type d | sed "s|^\./${prefix#/}/||" | sort)); then
    fail "make install under $prefix: the expected files (<) and those put down (>) differ:"
    echo "$layout" >&2
  fi
  shown=$("$root/games/brix" --version) || fail "the installed brix --version failed"
  [ "$shown" = "brix $version" ] || fail "the installed brix says \"$shown\", not \"brix $version\""
  if [ -e build/brix-window ]; then
    [ "$(readlink "$root/share/man/man6/brix-window.6.gz")" = brix.6.gz ] ||
      fail "brix-window.6.gz is no link to the manual page brix.6.gz"
  fi

  "$make" --no-print-directory uninstall >/dev/null
  left=$(cd "$stage" && find . ! -type d -o -type d \( -path '*/share/brix' -o -path '*/share/doc/brix' \))
  [ -z "$left" ] || fail "make uninstall under $prefix left behind: $left"
  rm -rf "${stage:?}"/*
done
exit "$failed"
