#!/usr/bin/env bash
# Brix over SSH to many sessions at once, beside dialog, through this machine's own sshd
# (make bench-ssh; not part of make test): builds brix and the driver, then runs it.
# Usage: bench/ssh/run.sh [build directory, default build]
#   SESSIONS        guest sessions at the Clock (1000); dialog's are as many, at most 100
#   BENCH_SSH_PORT  brix's server's port (2330); dialog's server takes the next one
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
if ! cmake --build "$build" --target brix brix_ssh_bench; then
  echo "bench-ssh: the driver needs ssh and dialog (scripts/install-deps.sh) and a configured $build" >&2
  exit 1
fi
exec "$build/bench/brix_ssh_bench" "${SESSIONS:-1000}" "${BENCH_SSH_PORT:-2330}"
