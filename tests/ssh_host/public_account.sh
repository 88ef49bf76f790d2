# shellcheck shell=bash disable=SC2034,SC2154
# The public account as brix-ssh makes it, for the tests of tests/ssh_host, sourced by each:
# a temporary account made as the package's postinst makes its account, with the
# package's login shell, sandbox and sshd settings rendered for it, for host keys of the
# test's own and for the Brix under test, and sshd run on a port of the test's own. The
# sourcing script sets `brix`, `sandbox`, `templates` (the packaging/ssh folder) and
# `idle_minutes`; it gets `user`, `dest`, `ssh` (the client's command), `work`, `failed`,
# and `background`, the processes that the clean-up ends with everything else it made,
# also when a check fails. It needs root; SKIP_DEB_INSTALL=1 leaves it out (status 77), as
# it leaves out the package's installation.
# shellcheck source=ssh_host.sh
source "$(dirname "${BASH_SOURCE[0]}")/ssh_host.sh"

if [ "${SKIP_DEB_INSTALL:-}" = 1 ]; then
  echo "Not trying the public account: left out, as SKIP_DEB_INSTALL asks"
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "FAIL: the public account's test needs root (it makes an account and runs sshd);" \
    "make test SKIP_DEB_INSTALL=1 leaves it out" >&2
  exit 1
fi

user="brix-ssh-test"
# No comma: adduser's comment is the first of the account's comma-separated details.
marker="Brix over SSH for a test"
# One run at a time, as they share the account's name, also from other clones of the
# project: each holds the machine's lock of that name.
exec 9>/run/lock/brix-ssh-test.lock
flock -w 300 9

# The account's Brix processes that run: an ended one may wait a while to be reaped, and
# a new account may have the uid of one that a test before took away.
running_brix() {
  { ps -u "$user" -o pid=,stat=,comm= || true; } | awk '$3 == "brix" && $2 !~ /^Z/ { print $1 }'
}

remove_account() {
  local pids
  # The account's sessions end with their clients; whatever is left is the test's.
  mapfile -t pids < <(pgrep -u "$user" || true)
  if ! wait_gone 5 "${pids[@]}"; then
    kill -KILL "${pids[@]}" 2>/dev/null || true
    wait_gone 5 "${pids[@]}" || true
  fi
  if getent passwd "$user" >/dev/null; then userdel "$user"; fi
  if getent group "$user" >/dev/null; then groupdel "$user"; fi
}

# An account of that name is a test's left over from a run that was killed, or it is not
# the test's to touch.
if entry=$(getent passwd "$user"); then
  [ "$(echo "$entry" | cut -d: -f5 | cut -d, -f1)" = "$marker" ] || {
    echo "FAIL: an account named $user exists that this test did not make" >&2
    exit 1
  }
  remove_account
fi

work=$(mktemp -d /tmp/brix-ssh-test.XXXXXX)
chmod 755 "$work"
home="$work/home"
background=()
cleanup() {
  stop_terminals
  for pid in "${background[@]}"; do
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
  remove_account
  stop_sshd
  rm -rf "$work"
}
trap cleanup EXIT
failed=0

render() {
  sed -e "s|@BRIX_SSH_USER@|$user|g" -e "s|@BRIX_PROGRAM@|$work/brix|g" \
    -e "s|@BRIX_SSH_SANDBOX@|$work/brix-sandbox|g" \
    -e "s|@BRIX_IDLE_MINUTES@|$idle_minutes|g" -e "s|@BRIX_SSH_ETC@|$work|g" "$templates/$1.in" \
    >"$work/$1"
  if grep -q '@[A-Z_]*@' "$work/$1"; then
    echo "FAIL: $1 has placeholders that the test does not fill in" >&2
    exit 1
  fi
}

# Brix, the shell and the home where the account can reach them, and root's alone.
install -m 755 "$brix" "$work/brix"
install -m 755 "$sandbox" "$work/brix-sandbox"
render brix-shell
chmod 755 "$work/brix-shell"
mkdir -m 755 "$home"
adduser --quiet --system --group --home "$home" --no-create-home --shell "$work/brix-shell" \
  --comment "$marker" "$user"
passwd --quiet --delete "$user"

# The package's sshd settings and its unit's environment, with host keys of the test's own.
render sshd_config
render brix-ssh.service
mapfile -t sshd_environment < <(unit_environment "$work/brix-ssh.service")
for type in ed25519 ecdsa; do
  ssh-keygen -q -t "$type" -N '' -C "brix-ssh test" -f "$work/ssh_host_${type}_key"
done

start_sshd "$work/sshd.log" -f "$work/sshd_config"
trust_host_keys "$work"/ssh_host_*_key.pub
dest="$user@127.0.0.1"
ssh=(ssh "${ssh_options[@]}" -p "$port")

# private_kb PID: the process's private memory, in kB.
private_kb() {
  awk '/^Private_(Clean|Dirty):/ { kb += $2 } END { print kb + 0 }' "/proc/$1/smaps_rollup"
}
