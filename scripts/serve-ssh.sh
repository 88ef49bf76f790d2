#!/usr/bin/env bash
# Brix over SSH on this machine, without root: OpenSSH's sshd, run by the current user on
# 127.0.0.1, lets that user in with the client key made here and nothing else, and forces
# every connection into the terminal program. Runs in the foreground until Ctrl+C.
#
#   SSH_PORT  the port to listen on (2222)
#   SSH_DIR   the keys, the configuration and the pid file (build/ssh); the host key and
#             the client key are made there once and kept
#   BRIX      the program every session runs (build/brix)
set -euo pipefail
cd "$(dirname "$0")/.."

port=${SSH_PORT:-2222}
dir=$(mkdir -p "${SSH_DIR:-build/ssh}" && cd "${SSH_DIR:-build/ssh}" && pwd)
# The keys' folder is this user's alone. sshd's own check of the folders above the
# authorized keys (StrictModes) refuses any path through a folder others may write, /tmp for
# one, which a clone of the project may well be in; with this folder closed to others
# nobody else can change what it holds, so that check is switched off below.
chmod 700 "$dir"
brix=$(realpath "${BRIX:-build/brix}")
user=$(id -un)
sshd=/usr/sbin/sshd  # sshd re-executes itself, so it must be started by its full path

[ -x "$sshd" ] || { echo "serve-ssh: $sshd is missing: apt-get install openssh-server" >&2; exit 1; }
[ -x "$brix" ] || { echo "serve-ssh: $brix is missing: make build first" >&2; exit 1; }

# sshd gives each session's terminal to the group tty, which only root may do, unless the
# terminals that this user opens are of that group already (Debian mounts /dev/pts with
# gid=5) or the user is in it. Without, every login would end at once: so say so here.
# The status 77 says that this machine cannot do it, as test runners take it.
if [ "$(id -u)" -ne 0 ] && tty_group=$(getent group tty | cut -d: -f3) && [ -n "$tty_group" ]; then
  pty_group=$(script -qc 'stat -c %g "$(tty)"' /dev/null < /dev/null | tr -d '\r')
  if [ "$pty_group" != "$tty_group" ] && ! id -G | tr ' ' '\n' | grep -qx "$tty_group"; then
    echo "serve-ssh: this machine's /dev/pts gives $user's terminals the group $pty_group, not tty," >&2
    echo "  and only root may hand them to tty as sshd does: run this as root, or as root" >&2
    echo "  mount -o remount,gid=$tty_group,mode=620 /dev/pts (as Debian mounts it)" >&2
    exit 77
  fi
fi

for key in host_key client_key; do
  [ -f "$dir/$key" ] || ssh-keygen -q -t ed25519 -N '' -C "brix $key" -f "$dir/$key"
done
# The client key may open a terminal session and nothing more.
echo "restrict,pty $(cat "$dir/client_key.pub")" > "$dir/authorized_keys"
# The client trusts this server's key alone, without asking.
echo "[127.0.0.1]:$port $(cat "$dir/host_key.pub")" > "$dir/known_hosts"

cat > "$dir/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $dir/host_key
PidFile $dir/sshd.pid
AllowUsers $user
AuthorizedKeysFile $dir/authorized_keys
StrictModes no
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
PermitRootLogin prohibit-password
ForceCommand exec $brix
PermitTTY yes
DisableForwarding yes
PermitTunnel no
PermitUserRC no
AcceptEnv LANG LC_*
PrintMotd no
PrintLastLog no
ClientAliveInterval 5
ClientAliveCountMax 2
MaxStartups 1000
MaxSessions 1
CONFIG

# As root, sshd wants its privilege-separation folder, which only a running system sshd
# would otherwise have made.
[ "$(id -u)" -ne 0 ] || mkdir -p /run/sshd

echo "Brix over SSH on 127.0.0.1 port $port; Ctrl+C stops the server. Connect with:"
echo "  ssh -i $dir/client_key -o UserKnownHostsFile=$dir/known_hosts -p $port $user@127.0.0.1"
exec "$sshd" -D -e -f "$dir/sshd_config"
