#!/usr/bin/env bash
# The desktop windows' figures: a full-screen change from a program to its window, and the
# monitor process's use of a core while a program waits at a prompt with the cursor blinking,
# measured over a few seconds on an Xvfb desktop of its own.
# Usage: window_figures.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/terminal_figures.sh"
echo
echo "Desktop windows (limits: a full-screen change in the window within a frame, 16 ms; the monitor idle under 1% of a core)"
for needed in bench_monitor_change ks-monitor ksmenu ks-setup; do
  [ -x "$build/$needed" ] || { echo "  not measured: $needed is not built"; exit 0; }
done
command -v Xvfb >/dev/null 2>&1 || { echo "  not measured: Xvfb is not installed"; exit 0; }
work=$(mktemp -d)
exec 7< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&7
read -r number <&7 || true
export DISPLAY=":$number"
menu=""
cleanup() {
  [ -n "$menu" ] && kill "$menu" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bench_monitor_change" --benchmark_format=csv 2>/dev/null | sed -n '/^name,/,$p' | awk -F, '
  /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
  NF > 1 {
    name = $col["name"]; gsub(/"/, "", name)
    unit = $col["time_unit"]; sub(/us/, "\xc2\xb5s", unit)
    if (name ~ /^BlinkRedraw/) what = "a turn of the blink drawn in the window"
    else what = "full-screen change to the " (name ~ /adapter:1/ ? "monochrome" : "colour") " window"
    printf "  %-58s %.2f %s\n", what " (mean of " $col["iterations"] "):", $col["real_time"], unit
  }'

# KSMENU at its opening screen in the windows; the monitor is started by it.
"$build/ks-setup" --home "$work/machine" --bin "$build" --courses "$build/courses" >/dev/null
printf 'screen = window\naudio = none\n' >>"$work/machine/machine.conf"
(cd "$work/machine" && KESTRUNE_HOME="$work/machine" exec "$work/machine/A/KSMENU.EXE" </dev/null >/dev/null 2>&1) &
menu=$!
monitor=""
for _ in $(seq 100); do
  monitor=$(pgrep -n -f "ks-monitor --home $work/machine" || true)
  [ -n "$monitor" ] && break
  sleep 0.1
done
[ -n "$monitor" ] || { echo "  not measured: the monitor did not start"; exit 0; }
sleep 1
seconds=5
before=$(cpu_ticks "$monitor")
sleep "$seconds"
after=$(cpu_ticks "$monitor")
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "  %-58s %.2f %%\n", "monitor idle, a program waiting for a key (over " s " s):", 100 * t / hz / s }'
