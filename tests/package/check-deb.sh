#!/usr/bin/env bash
# `make deb` builds a package that lintian accepts without error and without a hardening
# tag, and whose programs hardening-check finds built with every one of Debian's hardening
# flags. Then the package is installed: brix --version gives the package's version, man
# finds the page, and after the package is removed (it has no configuration files, so
# removing is all) none of its files, and none of its folders that no other package
# shares, is left.
set -euo pipefail
cd "$(dirname "$0")/../.."
make=${MAKE:-make}
# shellcheck source=install_gate.sh
source tests/package/install_gate.sh

"$make" --no-print-directory deb >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb="build/brix_${version}_$(dpkg --print-architecture).deb"
echo "lintian $deb"
# Every tag shown, the informational ones too: the hardening tags are among them.
status=0
report=$(lintian --fail-on error --display-info --tag-display-limit 0 "$deb") || status=$?
[ -z "$report" ] || echo "$report"
[ "$status" -eq 0 ] || exit "$status"
if grep -q ': hardening-' <<<"$report"; then
  echo "FAIL: lintian finds programs of $deb built without Debian's hardening flags" >&2
  exit 1
fi

# lintian has no tag for the stack protector; hardening-check looks for it as well as for
# PIE, the fortified functions, RELRO and immediate binding. Debian 12's dpkg-buildflags
# gives no control-flow protection, which is not asked for.
unpacked=build/deb-contents
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
for program in "$unpacked"/usr/games/*; do
  hardening-check --nocfprotection "$program" ||
    { echo "FAIL: ${program#"$unpacked"} lacks a hardening feature" >&2; exit 1; }
done
rm -rf "$unpacked"

# Installing needs root and a machine without brix: where either is missing the check
# fails, unless the one running it has asked to leave it out.
leave_out_install_or_need_root "$deb"
if dpkg-query -W -f='${Status}' brix 2>/dev/null | grep -q 'install ok installed'; then
  echo "FAIL: brix is installed on this machine, and the check would remove it;" \
    "make test SKIP_DEB_INSTALL=1 leaves the check out" >&2
  exit 1
fi

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
trap 'dpkg --purge brix >/dev/null 2>&1 || true' EXIT

echo "dpkg -i $deb, then dpkg -r brix"
dpkg -i "$deb" >/dev/null
shown=$(/usr/games/brix --version) || fail "/usr/games/brix --version failed"
[ "$shown" = "brix $(dpkg-deb -f "$deb" Version)" ] ||
  fail "/usr/games/brix --version says \"$shown\", the package is $(dpkg-deb -f "$deb" Version)"
page=$(man -w 6 brix) || fail "man -w 6 brix finds no page"
[ "$page" = /usr/share/man/man6/brix.6.gz ] || fail "man -w 6 brix finds $page"

dpkg -r brix >/dev/null
while IFS= read -r entry; do
  path=${entry#.}
  path=${path%/}
  [ -n "$path" ] || continue
  if [[ "$entry" == */ ]]; then
    if [ -d "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
      fail "the folder $path is left, and no other package has it"
    fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "$path is left after the package was removed"
  fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
exit "$failed"
