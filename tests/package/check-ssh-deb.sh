#!/usr/bin/env bash
# `make deb` builds brix-ssh beside brix, and lintian finds neither error nor warning in it.
# Installed with brix over a brix-ssh of the days of the drop-in into the host's sshd, it
# takes that drop-in away, makes the public account as brix(6) says, the host keys of its
# own sshd and the enabled unit brix-ssh.service; that sshd, started as the unit starts it
# on a port of the check's own, lets `ssh brix@localhost` straight into Brix's login box and
# gives a command, su and sftp Brix alone. Removed, it leaves the account locked and
# refused; purged, no account, group, key, unit link or other file of it is left. /etc/ssh
# and /etc/shells are never changed.
set -euo pipefail
cd "$(dirname "$0")/../.."
make=${MAKE:-make}
# shellcheck source=../ssh_host/ssh_host.sh
source tests/ssh_host/ssh_host.sh
# shellcheck source=install_gate.sh
source tests/package/install_gate.sh

"$make" --no-print-directory deb >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
arch=$(dpkg --print-architecture)
brix_deb="build/brix_${version}_$arch.deb"
ssh_deb="build/brix-ssh_${version}_$arch.deb"
echo "lintian $ssh_deb"
lintian --fail-on error,warning "$ssh_deb"

# Installing needs root and a machine without either package or an account named brix:
# where any is missing the check fails, unless the one running it has asked to leave it out.
leave_out_install_or_need_root "$ssh_deb"
for package in brix brix-ssh; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL: $package is installed on this machine, and the check would remove it;" \
      "make test SKIP_DEB_INSTALL=1 leaves the check out" >&2
    exit 1
  fi
done
if getent passwd brix >/dev/null; then
  echo "FAIL: this machine has an account named brix, which brix-ssh would not take over" >&2
  exit 1
fi

user=brix
shell=/usr/libexec/brix-ssh/brix-shell
work=$(mktemp -d)
failed=0
cleanup() {
  stop_terminals
  stop_sshd
  dpkg --purge brix-ssh brix >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# The host's sshd configuration and its list of login shells, every file's mode and content.
host_state() {
  find /etc/ssh -printf '%p %M %u %g\n' | sort
  find /etc/ssh -type f -exec sha256sum {} + | sort
  sha256sum /etc/shells
}
before=$(host_state)
unit=/lib/systemd/system/brix-ssh.service
unit_link=/etc/systemd/system/multi-user.target.wants/brix-ssh.service
etc=/etc/brix-ssh
if [ -e "$etc" ] || [ -L "$unit_link" ]; then
  echo "FAIL: $etc or $unit_link is on this machine before brix-ssh is" >&2
  exit 1
fi

run_dpkg() {
  dpkg "$@" >"$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log" >&2
    exit 1
  }
}

# The package of the drop-in's days, as far as the upgrade sees it: the drop-in its
# configuration file.
old_version=0.1.0
drop_in=/etc/ssh/sshd_config.d/brix-ssh.conf
old=$work/old-brix-ssh
mkdir -p "$old/DEBIAN" "$old${drop_in%/*}"
printf 'Match User %s\n\tForceCommand /usr/games/brix\n' "$user" >"$old$drop_in"
echo "$drop_in" >"$old/DEBIAN/conffiles"
printf '%s\n' "Package: brix-ssh" "Version: $old_version" "Architecture: $arch" \
  "Maintainer: Brix's check <check@kalvorn.example>" "Description: brix-ssh $old_version" \
  >"$old/DEBIAN/control"
dpkg-deb --root-owner-group -b "$old" "$work/old.deb" >/dev/null

echo "dpkg -i brix-ssh $old_version, then brix and brix-ssh $version: the drop-in taken away"
run_dpkg -i "$work/old.deb"
[ -f "$drop_in" ] || fail "brix-ssh $old_version did not put down its drop-in"
run_dpkg -i "$brix_deb" "$ssh_deb"
[ ! -e "$drop_in" ] || fail "the upgrade left the drop-in $drop_in"
[ "$(host_state)" = "$before" ] ||
  fail "/etc/ssh or /etc/shells changed: $(diff <(echo "$before") <(host_state) || true)"

echo "The public account, its own sshd started as its unit starts it, and ssh brix@localhost into Brix"
IFS=: read -r _ _ uid _ _ home login_shell < <(getent passwd "$user") ||
  fail "brix-ssh made no account $user"
[ "${uid:-1000}" -lt 1000 ] || fail "the account $user is no system account (uid ${uid:-none})"
[ "${login_shell:-}" = "$shell" ] || fail "the account's login shell is ${login_shell:-none}"
grep -qx "$shell" /etc/shells && fail "$shell is listed in /etc/shells, so su would take other shells"
[ "$(stat -c %U:%a "${home:-/nonexistent}")" = root:755 ] ||
  fail "the account's home ${home:-none} is not root's alone"
[ -z "$(getent shadow "$user" | cut -d: -f2)" ] || fail "the account's password is not empty"
dpkg-query -W -f='${Conffiles}' brix-ssh | grep -q " $etc/sshd_config " ||
  fail "$etc/sshd_config is no configuration file of brix-ssh"
for type in ed25519 ecdsa; do
  [ "$(stat -c %U:%a "$etc/ssh_host_${type}_key" 2>&1)" = root:600 ] ||
    fail "brix-ssh made no $type host key of root's alone"
done
[ "$(readlink "$unit_link")" = "$unit" ] || fail "the installation did not enable $unit"
systemd-analyze verify --man=no "$unit" || fail "systemd finds fault with $unit"

# The unit's command, without systemd, which this machine may not run: its check of the
# settings, then sshd itself, in the foreground already, on the check's port.
unit_command() {
  sed -n "s|^$1=/usr/sbin/sshd ||p" "$unit"
}
read -ra check_arguments < <(unit_command ExecStartPre)
/usr/sbin/sshd "${check_arguments[@]}" || fail "sshd finds fault with brix-ssh's settings"
read -ra arguments < <(unit_command ExecStart)
mapfile -t sshd_environment < <(unit_environment "$unit")
[ "${arguments[0]:-}" = -D ] || fail "$unit does not run sshd in the foreground: ${arguments[*]}"
start_sshd "$work/sshd.log" "${arguments[@]:1}"
trust_host_keys "$etc"/ssh_host_*_key.pub
ssh=(ssh "${ssh_options[@]}" -p "$port")
in_terminal visit "${ssh[@]}" -tt "$user@localhost"
wait_for_login_box visit || fail "ssh $user@localhost shows no login box"
output=$(timeout 20 "${ssh[@]}" "$user@localhost" 'echo escaped' 2>&1) || true
[[ "$output" == *"$no_terminal"* && "$output" != *escaped* ]] ||
  fail "ssh $user@localhost 'echo escaped' gave this, not Brix: $output"
output=$(timeout 20 runuser -u nobody -- su -c 'echo escaped' "$user" 2>&1 </dev/null) || true
[[ "$output" == *"$no_terminal"* && "$output" != *escaped* ]] ||
  fail "su -c 'echo escaped' $user gave this, not Brix: $output"
echo ls >"$work/sftp-batch"
if timeout 20 sftp "${ssh_options[@]}" -P "$port" -b "$work/sftp-batch" "$user@localhost" \
  >"$work/sftp.out" 2>&1; then
  fail "sftp worked: $(cat "$work/sftp.out")"
fi
stop_terminals

echo "dpkg -r brix-ssh: the account locked and refused"
run_dpkg -r brix-ssh
[[ "$(getent shadow "$user" | cut -d: -f2)" == '!'* ]] || fail "the removal did not lock the account"
status=0
output=$(timeout 20 "${ssh[@]}" "$user@localhost" true 2>&1) || status=$?
[ "$status" = 255 ] || fail "ssh $user@localhost after the removal: status $status, $output"
stop_sshd

echo "dpkg --purge brix-ssh: nothing of it left, and the host's settings as before"
run_dpkg --purge brix-ssh
getent passwd "$user" >/dev/null && fail "the purge left the account $user"
getent group "$user" >/dev/null && fail "the purge left the group $user"
while IFS= read -r entry; do
  path=${entry#.}
  path=${path%/}
  [ -n "$path" ] || continue
  if [ -e "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    fail "$path is left after the purge"
  fi
done < <(dpkg-deb --fsys-tarfile "$ssh_deb" | tar -t)
[ ! -e "$etc" ] || fail "the purge left $etc: $(ls -A "$etc")"
unit_state=$(find /etc/systemd /var/lib/systemd -name 'brix-ssh*' 2>/dev/null)
[ -z "$unit_state" ] || fail "the purge left systemd's links or records of the unit: $unit_state"
[ "$(host_state)" = "$before" ] ||
  fail "/etc/ssh or /etc/shells changed: $(diff <(echo "$before") <(host_state) || true)"
run_dpkg --purge brix
exit "$failed"
