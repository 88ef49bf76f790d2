#!/usr/bin/env bash
# shellcheck disable=SC2034,SC2154 # the account's set-up takes and gives these variables
# Brix over SSH to many sessions at once, beside dialog, through the public account as
# brix-ssh makes it (make bench-ssh; not part of make test): builds brix, brix-sandbox and
# the driver, makes the account as the tests of tests/ssh_host make it (the package's login
# shell, sandbox and sshd settings, on the system's sshd), runs the driver against it, and
# takes the account away again. It needs root, and holds the machine's lock of those tests
# while it runs.
# Usage: bench/ssh/run.sh [build directory, default build]
#   SESSIONS        guest sessions at the Clock (1000); dialog's are as many, at most 100
#   BENCH_SSH_PORT  the account's sshd's port (2330); dialog's server takes the next one
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
if [ "$(id -u)" -ne 0 ]; then
  echo "bench-ssh: the public account's sshd and account need root" >&2
  exit 1
fi
if ! cmake --build "$build" --target brix brix-sandbox brix_ssh_bench; then
  echo "bench-ssh: the driver needs ssh and dialog (scripts/install-deps.sh) and a configured $build" >&2
  exit 1
fi
brix=$(realpath "$build/brix")
sandbox=$(realpath "$build/src/brix-sandbox")
templates=$(realpath packaging/ssh)
# As packaged: a visitor who types nothing for half an hour is let go.
idle_minutes=30
port=${BENCH_SSH_PORT:-2330}
export BRIX_SSH_TEST_PORTS="$port-$port"
# shellcheck source-path=SCRIPTDIR/../..
source tests/ssh_host/public_account.sh
status=0
"$build/bench/brix_ssh_bench" "${SESSIONS:-1000}" $((port + 1)) "$sshd_pid" "${ssh[@]:1}" \
  "$dest" || status=$?
exit "$status"
