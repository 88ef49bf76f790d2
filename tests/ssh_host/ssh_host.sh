# shellcheck shell=bash disable=SC2034,SC2154
# The parts that the public account's test and the brix-ssh package's check share, sourced
# by both: the system's sshd started as root on a free port of the tests' own, OpenSSH's
# clients set to trust that server's host key and to use no configuration, key or agent of
# the one running the test, and terminals drawn by tmux, where Brix's login box is read
# from the screen as a visitor would see it.
# The sourcing script sets `work` (a folder of its own, removed by its own clean-up) and
# calls stop_terminals and stop_sshd from that clean-up.

# The ports the tests may take, the first free one of them for sshd.
ssh_test_ports=${BRIX_SSH_TEST_PORTS:-2320-2329}
no_terminal="standard input and output must be an interactive terminal"
# What sshd runs with beside the sourcing script's environment: the unit's, as systemd
# would give it (NAME=VALUE words).
sshd_environment=()
sshd_pid=
port=

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

port_free() {
  [ -z "$(ss -Hltn "sport = :$1")" ]
}

# A free port of the tests' own, other than sshd's.
free_port() {
  local first=${ssh_test_ports%-*} last=${ssh_test_ports#*-} candidate
  for ((candidate = first; candidate <= last; candidate++)); do
    if [ "$candidate" != "$port" ] && port_free "$candidate"; then
      echo "$candidate"
      return 0
    fi
  done
  echo "no free port in $ssh_test_ports" >&2
  return 1
}

# start_sshd LOG ARGUMENTS...: /usr/sbin/sshd in the foreground on 127.0.0.1, the first
# port where it can listen; sets sshd_pid and port. sshd re-executes itself, so it is
# started by its full path.
start_sshd() {
  local log=$1
  shift
  # As root sshd wants its privilege-separation folder, which a running system sshd
  # would have made.
  [ -d /run/sshd ] || {
    mkdir -m 755 /run/sshd
    made_run_sshd=1
  }
  while port=$(free_port); do
    env "${sshd_environment[@]}" /usr/sbin/sshd -D -e -p "$port" -o ListenAddress=127.0.0.1 \
      -o PidFile=none "$@" 2>"$log" &
    sshd_pid=$!
    for _ in $(seq 100); do
      grep -q "Server listening on 127.0.0.1 port $port" "$log" && return 0
      kill -0 "$sshd_pid" 2>/dev/null || break
      sleep 0.05
    done
    stop_sshd
    grep -q "Bind to port $port" "$log" || break
  done
  echo "sshd did not start:" >&2
  cat "$log" >&2
  return 1
}

# unit_environment UNIT-FILE: the NAME=VALUE words of the unit's Environment= lines, one a
# line; the package's units quote none.
unit_environment() {
  sed -n 's/^Environment=//p' "$1" | tr -s ' ' '\n'
}

stop_sshd() {
  if [ -n "$sshd_pid" ]; then
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
    sshd_pid=
  fi
  if [ -n "${made_run_sshd:-}" ]; then
    rmdir /run/sshd 2>/dev/null || true
    made_run_sshd=
  fi
}

# trust_host_keys PUBLIC-KEY-FILE...: the clients know the server by these keys alone. Sets
# ssh_options, for ssh (the port given with -p) and scp or sftp (with -P).
trust_host_keys() {
  local key
  for key in "$@"; do
    echo "[127.0.0.1]:$port,[localhost]:$port $(cut -d' ' -f1,2 "$key")"
  done >"$work/known_hosts"
  ssh_options=(-F none -o UserKnownHostsFile="$work/known_hosts" -o StrictHostKeyChecking=yes
    -o BatchMode=yes -o IdentityAgent=none -o ConnectTimeout=10)
}

# in_terminal NAME COMMAND...: the command in an 80x30 terminal of tmux's, kept on the
# screen after it ends.
in_terminal() {
  local name=$1
  shift
  tmux -L "brix-ssh-test-$$" -f "$(terminal_settings)" new-session -d -s "$name" -x 80 -y 30 "$@"
}

# The settings of the tests' tmux servers: no status line, and a pane kept after it ends.
terminal_settings() {
  if [ ! -f "$work/tmux.conf" ]; then
    printf 'set -g status off\nset -g remain-on-exit on\n' >"$work/tmux.conf"
  fi
  echo "$work/tmux.conf"
}

screen_of() {
  tmux -L "brix-ssh-test-$$" capture-pane -p -t "$1"
}

# The process that a terminal runs.
terminal_pid() {
  tmux -L "brix-ssh-test-$$" display -p -t "$1" '#{pane_pid}'
}

stop_terminals() {
  tmux -L "brix-ssh-test-$$" kill-server 2>/dev/null || true
}

# wait_for_login_box NAME: true once the terminal shows Brix's login box, within 10 s.
wait_for_login_box() {
  local screen
  for _ in $(seq 100); do
    screen=$(screen_of "$1")
    if [[ "$screen" == *"Kalvorn Inc. Brix"* && "$screen" == *"User Name:"* ]]; then
      return 0
    fi
    sleep 0.1
  done
  echo "the terminal $1 shows no login box:" >&2
  echo "$screen" >&2
  return 1
}

# wait_gone SECONDS PID...: true once none of the processes runs, within the time.
wait_gone() {
  local seconds=$1 pid running
  shift
  for pid in "$@"; do
    [[ "$pid" =~ ^[0-9]+$ ]] || {
      echo "wait_gone: \"$pid\" is no process ID" >&2
      return 2
    }
  done
  for _ in $(seq $((seconds * 10))); do
    running=
    for pid in "$@"; do
      # A process that has ended but is not yet reaped counts as gone.
      if [[ "$(ps -o stat= -p "$pid")" == [^Z]* ]]; then
        running=1
      fi
    done
    [ -n "$running" ] || return 0
    sleep 0.1
  done
  return 1
}
