#!/usr/bin/env bash
# The installed texts as Debian's tools read them: the manual page without a warning from
# man or lexgrog, the menu entry without a remark from desktop-file-validate, the icon as
# well-formed XML, and the changelog's latest entry at the project's version.
# Usage: check-files.sh <built brix.6> <packaging folder> <project version>
set -euo pipefail
page="$1"
packaging="$2"
version="$3"
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# What lintian runs on a manual page; any line on standard error is a warning.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man cannot format $page"
[ -z "$warnings" ] || fail "man warns about $page: $warnings"
lexgrog "$page" >/dev/null || fail "lexgrog finds no NAME line that whatis can use in $page"

remarks=$(desktop-file-validate "$packaging/brix-window.desktop" 2>&1) || fail "the menu entry is invalid"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"

xmllint --noout "$packaging/brix.svg" || fail "the icon is not well-formed XML"

latest=$(dpkg-parsechangelog -l "$packaging/changelog" -S Version)
[ "$latest" = "$version" ] || fail "the changelog's latest entry is $latest, the project is at $version"

exit "$failed"
