#!/usr/bin/env bash
# Visitors who are gone, against the public account that brix-ssh makes (public_account.sh)
# over a real sshd, with an idle limit of one minute set in the account's shell: a session
# in which no key comes ends after that minute; a client stopped at the running Clock, and
# one whose terminal stops taking what it is sent, end their Brix within 90 s although the
# Clock writes every second.
# Usage: leaving_test.sh <brix program> <brix-sandbox program> <packaging/ssh folder>
set -euo pipefail
brix=$(realpath "$1")
sandbox=$(realpath "$2")
templates=$(realpath "$3")
idle_minutes=1
# shellcheck source=public_account.sh
source "$(dirname "$0")/public_account.sh"

# The terminal whose reader stops has a tmux server of its own, which is stopped.
unread_tmux=(tmux -L "brix-ssh-unread-$$" -f "$(terminal_settings)")

# visit NAME TMUX...: a visitor's session in a terminal of the tmux given, at the login
# box; prints its Brix's process ID.
visit() {
  local name=$1 before pid
  shift
  before=$(running_brix | xargs)
  "$@" new-session -d -s "$name" -x 80 -y 30 "${ssh[@]}" -tt "$dest"
  for _ in $(seq 100); do
    pid=$(running_brix | grep -vxF -f <(tr ' ' '\n' <<<"$before") | tail -1 || true)
    if [ -n "$pid" ] && [[ "$("$@" capture-pane -p -t "$name")" == *"User Name:"* ]]; then
      echo "$pid"
      return 0
    fi
    sleep 0.1
  done
  echo "the terminal $name shows no login box: $("$@" capture-pane -p -t "$name")" >&2
  return 1
}

# to_clock NAME TMUX...: the guest's way to the running Clock, typed as a visitor types it.
to_clock() {
  local name=$1 keys
  shift
  for keys in "guest Enter" Home Home "a Enter" "c Enter"; do
    # shellcheck disable=SC2086 # the keys are words of tmux's
    "$@" send-keys -t "$name" $keys
    sleep 1.5
  done
  for _ in $(seq 50); do
    [[ "$("$@" capture-pane -p -t "$name")" == *"Present Date:"* ]] && return 0
    sleep 0.2
  done
  echo "the terminal $name shows no Clock: $("$@" capture-pane -p -t "$name")" >&2
  return 1
}

local_tmux=(tmux -L "brix-ssh-test-$$" -f "$(terminal_settings)")
if ! idle_brix=$(visit idle "${local_tmux[@]}") || ! stopped_brix=$(visit stopped "${local_tmux[@]}") ||
  ! unread_brix=$(visit unread "${unread_tmux[@]}"); then
  fail "the sessions did not start"
  exit 1
fi
idle_since=$SECONDS
to_clock stopped "${local_tmux[@]}" || fail "the guest did not reach the Clock"
to_clock unread "${unread_tmux[@]}" || fail "the guest did not reach the Clock"

echo "A client stopped at the Clock, and a terminal that stops reading: Brix ends within 90 s"
kill -STOP "$(terminal_pid stopped)"
background+=("$(terminal_pid stopped)")
unread_server=$("${unread_tmux[@]}" display -p '#{pid}')
kill -STOP "$unread_server"
background+=("$unread_server")
gone_since=$SECONDS
wait_gone 90 "$stopped_brix" || fail "Brix served a client stopped at the Clock for 90 s"
echo "  the stopped client's Brix ended after $((SECONDS - gone_since)) s"
wait_gone $((90 - (SECONDS - gone_since))) "$unread_brix" ||
  fail "Brix wrote on to a terminal that read nothing for 90 s"
echo "  the unread terminal's Brix ended after $((SECONDS - gone_since)) s"

echo "No key for the account's $idle_minutes minute: the session ends"
wait_gone $((idle_minutes * 60 + 30 - (SECONDS - idle_since))) "$idle_brix" ||
  fail "Brix ran on for $((SECONDS - idle_since)) s without a key"
echo "  Brix without a key ended after $((SECONDS - idle_since)) s"
[[ "$(screen_of idle)" == *"no key for 1 minute"* ]] ||
  fail "the idle session's end said nothing: $(screen_of idle)"
kill -CONT "$unread_server" 2>/dev/null || true
"${unread_tmux[@]}" kill-server 2>/dev/null || true
exit "$failed"
