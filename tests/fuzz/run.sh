#!/usr/bin/env bash
# Runs every harness of BUILD_DIR for a bounded time from its seed corpus in tests/fuzz/corpus.
# New inputs go to BUILD_DIR/fuzz-corpus, findings to BUILD_DIR/fuzz-findings; the committed
# seeds are only read. Usage: run.sh BUILD_DIR [RUNS] [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-200000}
seconds=${3:-20}
seeds="$(cd "$(dirname "$0")" && pwd)/corpus"
mkdir -p "$build/fuzz-findings"
failed=()
for fuzzer in "$build"/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  name=${name#fuzz_}
  mkdir -p "$build/fuzz-corpus/$name" "$seeds/$name"
  log="$build/fuzz-findings/$name.log"
  if "$fuzzer" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/fuzz-findings/$name-" "$build/fuzz-corpus/$name" "$seeds/$name" >"$log" 2>&1; then
    printf '%-18s ok     %s\n' "$name" "$(grep -E '^Done [0-9]+ runs' "$log" | tail -1)"
  else
    printf '%-18s FOUND  see %s\n' "$name" "$log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]} (inputs in $build/fuzz-findings)"
  exit 1
fi
