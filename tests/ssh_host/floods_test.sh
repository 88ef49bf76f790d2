#!/usr/bin/env bash
# Floods against the public account that brix-ssh makes (public_account.sh), as a hostile
# visitor sends them at the login box over a real sshd: random bytes (without Ctrl+C, Enter
# or Ctrl+Z, which would end the login), escape sequences 100 KB long, and a paste of
# 10 MB. Brix's private memory is sampled throughout each, while it reads, and stays within
# a few MB whatever arrives.
# Usage: floods_test.sh <brix program> <brix-sandbox program> <packaging/ssh folder>
set -euo pipefail
brix=$(realpath "$1")
sandbox=$(realpath "$2")
templates=$(realpath "$3")
idle_minutes=0
# shellcheck source=public_account.sh
source "$(dirname "$0")/public_account.sh"

# The most private memory that a visitor's Brix may take, and how long each flood lasts.
most_kb=4096
flood_seconds=20
# Less read than this and the flood did not reach Brix.
least_read=$((1 << 20))

# flood NAME FILE: FILE's bytes sent to a session from the moment its login box shows,
# Brix's private memory sampled every 0.2 s for flood_seconds.
flood() {
  local name=$1 input=$2 out="$work/$1.out" before brix_pid="" writer peak=0 kb read
  before=$(running_brix | xargs)
  mkfifo "$work/$name.in"
  # ssh in a terminal of 80x30 of script's, fed from the pipe.
  script -qfec "stty rows 30 cols 80 && exec ${ssh[*]@Q} -tt $dest" /dev/null \
    <"$work/$name.in" >"$out" 2>&1 &
  background+=($!)
  exec {to_client}>"$work/$name.in"
  for _ in $(seq 100); do
    grep -q "User Name:" "$out" && brix_pid=$(running_brix | grep -vxF -f <(tr ' ' '\n' <<<"$before") | tail -1) &&
      [ -n "$brix_pid" ] && break
    sleep 0.1
  done
  if [ -z "$brix_pid" ]; then
    fail "$name: no login box: $(tail -c 300 "$out")"
    return
  fi
  # A client that has gone leaves the rest unsent.
  cat "$input" 2>/dev/null >"$work/$name.in" &
  writer=$!
  background+=("$writer")
  for _ in $(seq $((flood_seconds * 5))); do
    kb=$(private_kb "$brix_pid" 2>/dev/null) || break
    [ "$kb" -le "$peak" ] || peak=$kb
    sleep 0.2
  done
  read=$(awk '/^rchar:/ { print $2 }' "/proc/$brix_pid/io" 2>/dev/null || echo 0)
  kill "$writer" 2>/dev/null || true
  exec {to_client}>&-
  echo "  $name: Brix read $((read / 1024)) kB in ${flood_seconds} s, at most $peak kB private"
  [ "$peak" -le "$most_kb" ] || fail "$name: Brix took $peak kB of private memory (at most $most_kb)"
  [ "$read" -ge "$least_read" ] || fail "$name: Brix read only $read bytes of the flood"
}

echo "Floods at the login box: Brix's private memory within $most_kb kB"
head -c 10M /dev/urandom | tr -d '\003\r\n\032' >"$work/random"
{
  for _ in $(seq 100); do
    printf '\033['
    head -c 100K /dev/zero | tr '\0' '1'
    printf 'm'
  done
} >"$work/escapes"
{
  printf '\033[200~'
  head -c 10M /dev/zero | tr '\0' 'a'
  printf '\033[201~'
} >"$work/paste"
flood "random bytes" "$work/random"
flood "escape sequences of 100 KB" "$work/escapes"
flood "a paste of 10 MB" "$work/paste"
exit "$failed"
