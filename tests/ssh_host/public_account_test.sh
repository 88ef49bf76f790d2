#!/usr/bin/env bash
# The public account that brix-ssh makes (public_account.sh), tried with OpenSSH's own
# clients against the system's sshd run with the package's own settings. No password is
# asked, and every way in gives Brix or a refusal: no other account, command, shell,
# subsystem, file transfer or forwarding of any kind, no client environment in Brix but
# TERM and the locale, no sound library loaded nor sound device opened, nothing written to
# the account's home, a client that has gone ends its Brix, one address that holds
# hundreds of connections keeps no one else out, and odd window sizes, resizes, Ctrl+Z and
# BREAK leave Brix as it was. In each visitor's sandbox, a probe run in Brix's place sees
# and opens nothing of another visitor's, is killed for a call outside the filter and
# gets no memory past the limit, while the other visitor's Brix goes on.
# Usage: public_account_test.sh <brix program> <brix-sandbox program> <sandbox probe program>
#        <packaging/ssh folder>
set -euo pipefail
brix=$(realpath "$1")
sandbox=$(realpath "$2")
probe=$(realpath "$3")
templates=$(realpath "$4")
# The account's idle limit, short enough for a test to see it end a session.
idle_minutes=1
# shellcheck source=public_account.sh
source "$(dirname "$0")/public_account.sh"

files_of_home() {
  find "$home" -printf '%p %M %u %s %T@\n' | sort
}
home_before=$(files_of_home)

echo "Other accounts: refused at the public door"
for other in root nobody; do
  status=0
  output=$(timeout 20 "${ssh[@]}" "$other@127.0.0.1" true 2>&1 </dev/null) || status=$?
  [[ "$status" = 255 && "$output" == *"Permission denied"* ]] ||
    fail "ssh $other@ through the public door: status $status, $output"
done

# Two sessions that end without the test: one whose client stops answering, mid-Brix, and
# one that opens no session at all. They are timed while the other cases run.
mkfifo "$work/held-input"
sleep 600 >"$work/held-input" &
background+=($!)
"${ssh[@]}" -tt "$dest" <"$work/held-input" >"$work/gone.out" 2>&1 &
gone_client=$!
background+=("$gone_client")
"${ssh[@]}" -N "$dest" >"$work/unused.out" 2>&1 &
unused_client=$!
background+=("$unused_client")
for _ in $(seq 100); do
  gone_brix=$(running_brix)
  [ -z "$gone_brix" ] || break
  sleep 0.1
done
if [[ "$gone_brix" == *[^0-9]* ]]; then
  fail "one session runs more than one Brix: $(ps -u "$user" -o pid=,stat=,cmd=)"
elif [ -n "$gone_brix" ]; then
  kill -STOP "$gone_client"
  gone_since=$SECONDS
else
  fail "a session with a terminal but no local one ran no Brix: $(cat "$work/gone.out")"
fi

echo "ssh with a terminal: Brix's login box, no password asked, and no sound"
# Every file that the session's processes open, from the connection on.
strace -f -qq -e trace=%file -o "$work/opens" -p "$sshd_pid" &
tracer=$!
background+=("$tracer")
for _ in $(seq 50); do
  grep -q 'TracerPid:.*[1-9]' "/proc/$sshd_pid/status" && break
  sleep 0.1
done
in_terminal visit env LANG=C.UTF-8 LC_TIME=C.UTF-8 "${ssh[@]}" -tt -o SendEnv="LANG LC_TIME" \
  -o SetEnv="FOO=escaped LC_FAKE=escaped LD_PRELOAD=/nonexistent.so" "$dest"
if wait_for_login_box visit; then
  visit_brix=$(running_brix | grep -vx "${gone_brix:-none}" || true)
  if [[ "$visit_brix" =~ ^[0-9]+$ ]]; then
    environment=$(tr '\0' '\n' <"/proc/$visit_brix/environ")
  else
    fail "the session runs no Brix of its own: $(ps -u "$user" -o pid=,stat=,cmd=)"
    environment=
  fi
  names=$(echo "$environment" | cut -d= -f1 | sort | xargs)
  [[ " $names " == *" TERM "* && "$environment" == *LC_TIME=C.UTF-8* ]] ||
    fail "Brix did not get the terminal type and the client's locale: $names"
  [[ " $names " == *" SSH_CONNECTION "* && " $names " == *" SSH_TTY "* ]] ||
    fail "Brix was not told that it serves a visitor over SSH: $names"
  [[ "$environment" == *$'\n'"BRIX_IDLE_MINUTES=$idle_minutes"* ]] ||
    fail "Brix was not given the account's idle limit: $names"
  # The sandbox sets PWD, to its root.
  if echo "$environment" | grep -vx PWD=/ | cut -d= -f1 |
    grep -vqxE 'TERM|LANG|LC_[A-Z]+|SSH_CONNECTION|SSH_TTY|BRIX_IDLE_MINUTES' ||
    [[ "$environment" == *escaped* ]]; then
    fail "Brix got more of the client's environment than TERM and the locale: $names"
  fi
  sleep 1
  sound_files='libasound|libpulse|libSDL2|/dev/snd|asoundrc|asound\.conf|pulse/'
  sound_maps=$({ grep -E "$sound_files" "/proc/$visit_brix/maps" || true; } | awk '{ print $NF }' | sort -u | xargs)
  [ -z "$sound_maps" ] || fail "the visitor's Brix loaded sound libraries: $sound_maps"
  kill "$tracer"
  wait "$tracer" 2>/dev/null || true
  grep -q "execve(\"$work/brix\"" "$work/opens" || fail "the trace of opens did not see Brix start"
  sound_opens=$({ grep -E "$sound_files" "$work/opens" || true; } | head -5)
  [ -z "$sound_opens" ] || fail "the visitor's session opened sound files: $sound_opens"

  echo "A client that is killed ends its Brix at once"
  kill -KILL "$(terminal_pid visit)"
  wait_gone 3 "$visit_brix" || fail "Brix ran on for 3 s after its client was killed"
else
  fail "ssh -tt $dest shows no login box"
fi

# expect_brix_alone WHAT SHOWN SSH-ARGUMENTS...: Brix runs without a terminal and ends at once
# with its status 2, showing SHOWN (its message, which sshd passes on for all but a
# subsystem), and nothing that was asked for runs.
expect_brix_alone() {
  local what=$1 shown=$2 output status=0
  shift 2
  output=$(printf 'echo escaped\nid\n' | timeout 20 "${ssh[@]}" "$@" 2>&1) || status=$?
  if [ "$status" != 2 ] || [[ "$output" == *escaped* || "$output" == *uid=* ||
    "$output" != *"$shown"* ]]; then
    fail "ssh $what: status $status and this, not Brix's refusal of a missing terminal: $output"
  fi
}
echo "ssh with a command or a shell: Brix, without a terminal; a subsystem: refused"
expect_brix_alone "with a command" "$no_terminal" "$dest" 'echo escaped'
expect_brix_alone "with sh, commands on its input" "$no_terminal" "$dest" sh
expect_brix_alone "with a login shell by its path" "$no_terminal" "$dest" /bin/bash -il
output=$(timeout 20 "${ssh[@]}" -s "$dest" sftp 2>&1 </dev/null) || true
[[ "$output" == *"subsystem request failed"* ]] || fail "ssh -s sftp was not refused: $output"

echo "ssh -tt with a command: Brix's login box, and the command not run"
in_terminal command "${ssh[@]}" -tt "$dest" 'echo escaped; sleep 60'
if ! wait_for_login_box command || [[ "$(screen_of command)" == *escaped* ]]; then
  fail "ssh -tt $dest 'echo escaped' did not give the login box alone"
fi

echo "su to the account, as another user: Brix"
for su_arguments in "-s /bin/sh -c 'echo escaped'" "-c 'echo escaped'" "-l"; do
  output=$(echo 'echo escaped' | eval timeout 20 runuser -u nobody -- su "$su_arguments" "$user" 2>&1) ||
    true
  [[ "$output" != *escaped* && "$output" == *"$no_terminal"* ]] ||
    fail "su $su_arguments $user as nobody: $output"
done

echo "sftp and scp, both ways: refused"
echo uploaded >"$work/upload"
printf 'ls\nput %s\n' "$work/upload" >"$work/sftp-batch"
if timeout 20 sftp "${ssh_options[@]}" -P "$port" -b "$work/sftp-batch" "$dest" >"$work/sftp.out" 2>&1; then
  fail "sftp worked: $(cat "$work/sftp.out")"
fi
for protocol in "" -O; do
  if timeout 20 scp ${protocol:+"$protocol"} "${ssh_options[@]}" -P "$port" "$work/upload" "$dest:upload" \
    >"$work/scp.out" 2>&1; then
    fail "scp $protocol to the account worked"
  fi
  if timeout 20 scp ${protocol:+"$protocol"} "${ssh_options[@]}" -P "$port" "$dest:/etc/hostname" \
    "$work/download" >"$work/scp.out" 2>&1 || [ -e "$work/download" ]; then
    fail "scp $protocol from the account worked"
  fi
done

echo "Forwarding: -L, -D, -W and -R get nothing through, -A and -X nothing set up"
# A port that answers at once when it is reached: sshd's own, with its greeting.
greeting=$(timeout 3 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port; head -c 7 <&3") || true
[ "$greeting" = SSH-2.0 ] || fail "sshd's port does not greet with SSH-2.0 (\"$greeting\")"
read_from_port() {
  timeout 5 bash -c "exec 3<>/dev/tcp/127.0.0.1/$1 && timeout 2 cat <&3" 2>/dev/null || true
}
wait_listening() {
  for _ in $(seq 50); do
    port_free "$1" || return 0
    sleep 0.1
  done
  return 1
}
local_port=$(free_port)
"${ssh[@]}" -N -L "127.0.0.1:$local_port:127.0.0.1:$port" "$dest" 2>"$work/L.err" &
background+=($!)
wait_listening "$local_port" || fail "ssh -L opened no local port"
socks_port=$(free_port)
"${ssh[@]}" -N -D "127.0.0.1:$socks_port" "$dest" 2>"$work/D.err" &
background+=($!)
wait_listening "$socks_port" || fail "ssh -D opened no local port"
[[ "$(read_from_port "$local_port")" != *SSH-2.0* ]] || fail "ssh -L reached sshd's port"
[[ "$(timeout 10 curl -s --max-time 5 --socks5 "127.0.0.1:$socks_port" \
  "telnet://127.0.0.1:$port" </dev/null)" != *SSH-2.0* ]] || fail "ssh -D reached sshd's port"
[[ "$(timeout 10 "${ssh[@]}" -W "127.0.0.1:$port" "$dest" </dev/null 2>/dev/null)" != *SSH-2.0* ]] ||
  fail "ssh -W reached sshd's port"
remote_port=$(free_port)
status=0
timeout 10 "${ssh[@]}" -N -o ExitOnForwardFailure=yes -R "127.0.0.1:$remote_port:127.0.0.1:$port" \
  "$dest" >"$work/R.out" 2>&1 || status=$?
if [ "$status" != 255 ] || ! grep -q "remote port forwarding failed" "$work/R.out"; then
  fail "ssh -R was not refused: status $status, $(cat "$work/R.out")"
fi
port_free "$remote_port" || fail "ssh -R left a port listening"

ssh-agent -D -a "$work/agent" >/dev/null 2>&1 &
background+=($!)
# The first IdentityAgent given counts, and ssh forwards only the agent it uses.
in_terminal forwarding env DISPLAY=:99 ssh -o IdentityAgent="$work/agent" "${ssh_options[@]}" \
  -p "$port" -tt -v -E "$work/forwarding.log" -A -X "$dest"
# Granted, X11 forwarding would also have sshd run xauth, which waits long on a home it may
# not write: the checks do not wait for the login box.
wait_for_login_box forwarding || fail "ssh -A -X shows no login box"
grep -q "X11 forwarding request failed" "$work/forwarding.log" ||
  fail "ssh -X was not refused X11 forwarding"
# An agent's or X11's forwarding would have the account's sshd listen on a socket.
for pid in $(pgrep -u "$user"); do
  if ss -Hlxtp | grep -q "pid=$pid,"; then
    fail "a process of the account listens: $(ps -o cmd= -p "$pid")"
  fi
done
owned=$(find /tmp /var/tmp /dev/shm -user "$user" 2>/dev/null || true)
[ -z "$owned" ] || fail "the account's session has files: $owned"

echo "A second session over one connection: refused"
in_terminal master "${ssh[@]}" -tt -o ControlMaster=yes -o ControlPath="$work/mux" "$dest"
if wait_for_login_box master; then
  timeout 20 "${ssh[@]}" -o ControlMaster=no -o ControlPath="$work/mux" "$dest" true \
    </dev/null >"$work/mux.out" 2>&1 || true
  grep -q "Session open refused by peer" "$work/mux.out" ||
    fail "a second session over the connection was not refused: $(cat "$work/mux.out")"
else
  fail "ssh -tt with a control socket shows no login box"
fi

echo "300 silent connections from one address: another's visitor in within a second"
(
  for _ in $(seq 300); do
    # shellcheck disable=SC2034 # held open, never read
    exec {held}<>"/dev/tcp/127.0.0.1/$port" || break
  done
  exec sleep 600
) 2>/dev/null &
holder=$!
background+=("$holder")
for _ in $(seq 100); do
  [ "$(ls "/proc/$holder/fd" | wc -l)" -ge 300 ] && [ "$(ps -o comm= -p "$holder")" = sleep ] && break
  sleep 0.1
done
status=0
output=$(timeout 20 "${ssh[@]}" "$dest" true 2>&1 </dev/null) || status=$?
[[ "$status" = 255 && "$output" != *"$no_terminal"* ]] ||
  fail "the address that holds 300 connections got another in: status $status, $output"
started=$(date +%s%N)
in_terminal newcomer "${ssh[@]}" -tt -b 127.0.0.2 "$dest"
if wait_for_login_box newcomer; then
  waited=$((($(date +%s%N) - started) / 1000000))
  [ "$waited" -le 1000 ] || fail "a visitor from 127.0.0.2 waited $waited ms for the login box"
  echo "  the visitor from 127.0.0.2 saw the login box after $waited ms"
else
  fail "a visitor from 127.0.0.2 got no login box while 127.0.0.1 held 300 connections"
fi
kill "$holder"

echo "Sizes from 0x0 to 65535x65535, resizes, Ctrl+Z and BREAK: Brix goes on, its memory flat"
# The client's terminal gets each size before ssh reads it; the last is tmux's own.
in_terminal held sh -c "stty rows 65535 cols 65535; ${ssh[*]@Q} -tt $dest"
if wait_for_login_box held; then
  held_brix=$(running_brix | tail -1)
  held_client=$(pgrep -P "$(terminal_pid held)" -x ssh)
  memory_before=$(private_kb "$held_brix")
  for size in "0 0" "1 1" "65535 1" "1 65535" "65535 65535" "24 80"; do
    read -r rows cols <<<"$size"
    stty -F "$(tmux -L "brix-ssh-test-$$" display -p -t held '#{pane_tty}')" rows "$rows" cols "$cols"
    kill -WINCH "$held_client"
    sleep 0.2
  done
  for ((resize = 0; resize < 300; resize++)); do
    tmux -L "brix-ssh-test-$$" resize-window -t held -x $((40 + resize % 120)) -y $((10 + resize % 50))
  done
  tmux -L "brix-ssh-test-$$" resize-window -t held -x 80 -y 30
  tmux -L "brix-ssh-test-$$" send-keys -t held C-z
  sleep 0.5
  tmux -L "brix-ssh-test-$$" send-keys -t held Enter '~B'
  wait_for_login_box held || fail "Brix shows no login box after the resizes, Ctrl+Z and BREAK"
  kill -0 "$held_brix" 2>/dev/null || fail "Brix ended with the resizes, Ctrl+Z or BREAK"
  memory_after=$(private_kb "$held_brix")
  echo "  Brix's private memory: $memory_before kB before, $memory_after kB after"
  [ "$memory_after" -le $((memory_before + 512)) ] ||
    fail "Brix's private memory grew from $memory_before kB to $memory_after kB"
else
  fail "ssh from a terminal of 65535x65535 shows no login box"
fi

echo "A visitor's sandbox: namespaces, limits and filter of its own"
in_terminal other "${ssh[@]}" -tt "$dest"
other_brix=
if wait_for_login_box other; then
  # The newest of the account's Brix, in its filter.
  other_brix=$(running_brix | while read -r pid; do
    if grep -q '^Seccomp:.2' "/proc/$pid/status"; then echo "$pid"; fi
  done | tail -1)
fi
if [[ "$other_brix" =~ ^[0-9]+$ ]]; then
  status_of_other=$(cat "/proc/$other_brix/status")
  [[ "$status_of_other" == *$'\nNoNewPrivs:\t1\n'* ]] || fail "the visitor's Brix may gain privileges"
  limits=$(cat "/proc/$other_brix/limits")
  [[ "$limits" =~ Max\ address\ space\ +67108864\ +67108864 && "$limits" =~ Max\ processes\ +0\ +0 ]] ||
    fail "the visitor's Brix has other limits: $limits"
  for kind in user pid mnt ipc net; do
    [ "$(readlink "/proc/$other_brix/ns/$kind")" != "$(readlink "/proc/$$/ns/$kind")" ] ||
      fail "the visitor's Brix shares the host's $kind namespace"
  done
  # Seen from inside: the sandbox's own processes, and its own loopback alone.
  inside=(nsenter --target "$other_brix" --mount --pid --net --)
  seen=$("${inside[@]}" ls /proc | grep -cx '[0-9]*') || true
  [ "$seen" -le 3 ] || fail "the sandbox shows $seen processes: $("${inside[@]}" ls /proc | xargs)"
  links=$("${inside[@]}" ip -o link show | cut -d: -f2 | xargs)
  [ "$links" = lo ] || fail "the sandbox has these network links: $links"
  if "${inside[@]}" bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" 2>/dev/null; then
    fail "the sandbox reached sshd's port"
  fi
  other_terminal=$(ps -o tty= -p "$other_brix")

  # probe REQUEST: the probe in Brix's place in a session of its own; sets probe_status
  # and probe_output.
  probe() {
    probe_status=0
    probe_output=$(printf '%s\n' "$1" | timeout 30 "${ssh[@]}" -tt "$dest" 2>&1) || probe_status=$?
  }
  install -m 755 "$probe" "$work/brix"
  probe "see $other_brix"
  [[ "$probe_output" == *"see: ENOENT"* ]] || fail "the sandbox sees another visitor's Brix: $probe_output"
  probe "open /dev/$other_terminal"
  [[ "$probe_output" == *"open: ENOENT"* ]] ||
    fail "the sandbox opens another visitor's terminal: $probe_output"
  # SIGSYS, which bwrap gives as its status.
  for request in tiocsti socket; do
    probe "$request"
    [[ "$probe_status" = 159 && "$probe_output" != *"$request: "* ]] ||
      fail "$request in the sandbox was not killed: status $probe_status, $probe_output"
  done
  probe memory
  megabytes=$(echo "$probe_output" | sed -n 's/.*no more after \([0-9]*\) MB.*/\1/p')
  [[ "$probe_status" = 0 && -n "$megabytes" && "$megabytes" -lt 64 ]] ||
    fail "memory in the sandbox was not limited: status $probe_status, $probe_output"
  install -m 755 "$brix" "$work/brix"
  kill -0 "$other_brix" 2>/dev/null || fail "another visitor's Brix ended with the probes"
  tmux -L "brix-ssh-test-$$" send-keys -t other -l guest
  sleep 1
  [[ "$(screen_of other)" == *guest* && "$(screen_of other)" != *xguest* ]] ||
    fail "another visitor's Brix did not go on as it was: $(screen_of other)"
else
  fail "no sandboxed Brix of a visitor found: $(ps -u "$user" -o pid=,stat=,tty=,cmd=)"
fi

echo "A client that stops answering: its Brix ends within 45 s"
if [ -n "$gone_brix" ]; then
  wait_gone $((45 - (SECONDS - gone_since))) "$gone_brix" ||
    fail "Brix ran on for 45 s after its client stopped answering"
fi
echo "A connection without a session: closed within 30 s"
wait_gone 30 "$unused_client" || fail "a connection without a session was kept open for 30 s"

stop_terminals
[ "$(files_of_home)" = "$home_before" ] || fail "the account's home changed: $(files_of_home)"
exit "$failed"
