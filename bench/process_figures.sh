#!/usr/bin/env bash
# The whole-process figures: KSPLAY started in a terminal on the 4 MB lesson, from its start to the
# first frame in the terminal, and its peak resident memory then.
# Usage: process_figures.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
program="$build/bench_process_start"
[ -x "$program" ] || { echo "process figures: bench_process_start is not built in $build" >&2; exit 1; }

echo
echo "KSPLAY in a terminal, whole process, 4 MB lesson (limits: first frame under 5 ms, peak resident under 4 MB)"
csv=$("$program" --benchmark_format=csv 2>/dev/null | sed -n '/^name,/,$p')
echo "$csv" | awk -F, '
  /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
  NF > 1 {
    if ($col["error_occurred"] == "true") { print "  not measured: " $col["error_message"]; next }
    printf "  %-58s %.2f ms\n", "start to the first frame (mean of " $col["iterations"] "):", $col["real_time"]
    printf "  %-58s %.1f MB\n", "peak resident memory:", $col["peak_rss_kb"] / 1024
  }'
