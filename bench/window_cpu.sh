#!/usr/bin/env bash
# build/brix-window's processor time on an Xvfb server of its own, with the server's beside
# it: 10 s at the member desktop's idle prompt while the cursor blinks, 10 s more once it has
# stopped, then 10 s of the running Clock (login, "a", "c" as a user types them, through
# xdotool). Processor time of all of each process's threads, from /proc/PID/task/*/schedstat,
# and brix-window's main thread alone (the rest is SDL's audio thread's while a tone sounds,
# and the OpenGL driver's where SDL draws the window through one).
# Usage: bench/window_cpu.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
seconds=10
for program in Xvfb xdotool; do
  command -v "$program" >/dev/null || { echo "window_cpu: $program is not installed" >&2; exit 1; }
done

exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
server=$!
read -r -u "$ready" number
export DISPLAY=":$number"
SDL_AUDIODRIVER=dummy "$build/brix-window" &
window_program=$!
# The program first: it ends as at a closed window; the server once it has gone.
finish() {
  kill "$window_program" 2>/dev/null && wait "$window_program" || true
  kill "$server" 2>/dev/null || true
}
trap finish EXIT

window=$(xdotool search --sync --onlyvisible --name '^Kalvorn Inc. Brix$' | head -n 1)
xdotool windowfocus --sync "$window"
for field in Vald Leader vortex; do
  xdotool type --delay 20 "$field"
  xdotool key Return
done
sleep 1
xdotool key Escape
sleep 1

# Every thread's processor time: the renderer's and SDL's audio thread's count too.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
main_thread_ns() { awk '{ printf "%d", $1 }' /proc/"$1"/task/"$1"/schedstat; }
# Prints each process's share of one core over the next $seconds seconds.
measure() {
  local what=$1 brix_before main_before server_before
  brix_before=$(cpu_ns "$window_program")
  main_before=$(main_thread_ns "$window_program")
  server_before=$(cpu_ns "$server")
  sleep "$seconds"
  awk -v what="$what" -v s="$seconds" \
      -v b="$(($(cpu_ns "$window_program") - brix_before))" \
      -v m="$(($(main_thread_ns "$window_program") - main_before))" \
      -v x="$(($(cpu_ns "$server") - server_before))" \
      'BEGIN { printf "%-28s brix-window %.2f %% of one core (main thread %.2f %%), Xvfb %.2f %%\n",
               what, b / s / 1e7, m / s / 1e7, x / s / 1e7 }'
}

measure "idle, the cursor blinking"
# The blink stops 10.7 s after the cursor last moved, at the Escape above.
measure "idle, the blink stopped"
for command in a c; do
  xdotool type "$command"
  xdotool key Return
  sleep 0.5
done
measure "the Clock running"
