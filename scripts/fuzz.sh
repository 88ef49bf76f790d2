#!/usr/bin/env bash
# Builds the fuzz targets (build-fuzz/, clang's libFuzzer under AddressSanitizer and
# UBSan) and runs each for FUZZ_SECONDS (default 60) from the committed seeds, then the
# screen writer's differential test with WRITER_SEEDS (default 200) random seeds. The seeds
# are copied to a scratch corpus under build-fuzz/, which keeps what the fuzzer finds from
# one run to the next, so the repository's seeds stay as committed. An input that breaks
# a rule is kept in build-fuzz/findings/ and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"

cmake --preset fuzz
cmake --build --preset fuzz

failed=0
for target in system line; do
  corpus="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  cp -n tests/fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzz: $target for $seconds s"
  # The dictionary's words are the names, passwords and letters of the real paths.
  if ! "build-fuzz/tests/fuzz/brix_fuzz_$target" "$corpus" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -dict=tests/fuzz/keys.dict -artifact_prefix="$findings/" -print_final_stats=1 \
      > "build-fuzz/fuzz-$target.log" 2>&1; then
    echo "fuzz: $target broke a rule; the input is in $findings/ (log: build-fuzz/fuzz-$target.log)" >&2
    grep -E "broken rule|ERROR|SUMMARY" "build-fuzz/fuzz-$target.log" >&2 || true
    failed=1
  fi
  grep -E "DONE" "build-fuzz/fuzz-$target.log" || true
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec" \
    "build-fuzz/fuzz-$target.log" || true
done

# The screen writer against libvterm with random seeds beyond the fixed ones of make test.
# The fuzz preset builds no terminal: this is the default build's test.
writer_seeds="${WRITER_SEEDS:-200}"
cmake --preset default > /dev/null
cmake --build --preset default --target brix_writer_differential_tests
writer_log=build/writer-differential.log
echo "fuzz: the screen writer with $writer_seeds random seeds"
if ! BRIX_WRITER_SEEDS="$writer_seeds" build/tests/e2e/brix_writer_differential_tests \
    --gtest_brief=1 > "$writer_log" 2>&1; then
  echo "fuzz: the screen writer drew a picture wrong; BRIX_WRITER_SEED=<seed> runs it again (log: $writer_log)" >&2
  grep -E "Failure|seed|Which" "$writer_log" >&2 || true
  failed=1
fi
exit "$failed"
