#!/usr/bin/env bash
# `make deb` builds brix-ssh beside brix, and lintian finds neither error nor warning in it.
# Installed with brix, it makes the public account as brix(6) says, and the host's own sshd,
# run from /etc/ssh/sshd_config on a port of the check's own, lets `ssh brix@localhost`
# straight into Brix's login box and gives a command, su and Debian's sftp Brix alone.
# Removed, it leaves the account locked and refused; purged, no account, group, drop-in or
# other file of it is left, and /etc/ssh and /etc/shells are as they were.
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

run_dpkg() {
  dpkg "$@" >"$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log" >&2
    exit 1
  }
}

echo "dpkg -i brix and brix-ssh: the public account, and ssh brix@localhost into Brix"
run_dpkg -i "$brix_deb" "$ssh_deb"
IFS=: read -r _ _ uid _ _ home login_shell < <(getent passwd "$user") ||
  fail "brix-ssh made no account $user"
[ "${uid:-1000}" -lt 1000 ] || fail "the account $user is no system account (uid ${uid:-none})"
[ "${login_shell:-}" = "$shell" ] || fail "the account's login shell is ${login_shell:-none}"
grep -qx "$shell" /etc/shells && fail "$shell is listed in /etc/shells, so su would take other shells"
[ "$(stat -c %U:%a "${home:-/nonexistent}")" = root:755 ] ||
  fail "the account's home ${home:-none} is not root's alone"
[ -z "$(getent shadow "$user" | cut -d: -f2)" ] || fail "the account's password is not empty"
dpkg-query -W -f='${Conffiles}' brix-ssh | grep -q ' /etc/ssh/sshd_config.d/brix-ssh.conf ' ||
  fail "the drop-in is no configuration file of brix-ssh"

start_sshd "$work/sshd.log" -f /etc/ssh/sshd_config
trust_host_keys /etc/ssh/ssh_host_*_key.pub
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
[ "$(host_state)" = "$before" ] ||
  fail "/etc/ssh or /etc/shells changed: $(diff <(echo "$before") <(host_state) || true)"
run_dpkg --purge brix
exit "$failed"
