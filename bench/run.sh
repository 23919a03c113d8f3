#!/usr/bin/env bash
# make bench: every benchmark's figures, from the build folder given.
# Usage: run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)

bash "$here/console_figures.sh" "$build"
bash "$here/process_figures.sh" "$build"
bash "$here/screen_figures.sh" "$build"
bash "$here/demo_figures.sh" "$build"
bash "$here/presenter_idle_figures.sh" "$build"
bash "$here/video_figures.sh" "$build"
bash "$here/window_figures.sh" "$build"
bash "$here/picture_protocol_figures.sh" "$build"
# ks-web with a class of WEB_PAGES simulated pages (200 unless set) walking the sample lesson.
if [ -x "$build/ks-web" ] && /usr/bin/python3 -c "import websockets" 2>/dev/null; then
  echo
  /usr/bin/python3 "$here/web_bench.py" "$build" "${WEB_PAGES:-200}" || echo "  (the web classroom's figures could not be taken)"
  echo
  /usr/bin/python3 "$here/web_sandbox_start.py" "$build" 2>/dev/null || echo "  (the sandbox's start-up figures could not be taken)"
  echo
  /usr/bin/python3 "$here/web_idle_figures.py" "$build" 1000 || echo "  (the idle connections' figures could not be taken)"
  # The same class walking both lessons with its programs killed, its WebSockets cut and ks-web
  # restarted, the record file checked (web_load.py --soak 600 walks on for ten minutes).
  echo
  /usr/bin/python3 "$here/web_load.py" "$build" --pages "${WEB_PAGES:-200}" --kill 20 --drop 50 --restart ||
    echo "  (the class's load could not be taken)"
fi

# The Google Benchmark programs (all bench_* in the build folder but the console's own, run above).
for program in "$build"/bench_*; do
  [ -x "$program" ] || continue
  case "$(basename "$program")" in bench_terminal_idle | bench_terminal_output | bench_process_start | bench_monitor_change) continue ;; esac
  echo
  echo "== $(basename "$program")"
  "$program" --benchmark_min_time=0.05 2>&1 | grep -v -E '^\*\*\*|^Load Average|^-+$|^Run on|^CPU Caches|^  L[123]'
done
