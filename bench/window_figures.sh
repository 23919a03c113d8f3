#!/usr/bin/env bash
# The desktop windows' figures: a full-screen change from a program to its window, and the
# monitor process's use of a core while a program waits for a key, with nothing blinking (the
# opening screen) and with the cursor blinking (the student-number prompt), measured on an Xvfb
# desktop of its own. The processor time is counted in clock ticks (10 ms), so the blinking
# case is measured over a long stretch.
# Usage: window_figures.sh BUILD_DIR [STILL_SECONDS BLINKING_SECONDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
still_seconds=${2:-10}
blinking_seconds=${3:-30}
source "$(dirname "$0")/terminal_figures.sh"
echo
echo "Desktop windows (limits: a full-screen change in the window within a frame, 16 ms; the monitor idle under 1% of a core)"
for needed in bench_monitor_change ks-monitor ksmenu ks-setup e2e-window-text; do
  [ -x "$build/$needed" ] || { echo "  not measured: $needed is not built"; exit 0; }
done
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null 2>&1 || { echo "  not measured: $tool is not installed"; exit 0; }
done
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
    printf "  %-58s %.2f %s (processor %.2f %s)\n", what " (mean of " $col["iterations"] "):", $col["real_time"], unit, $col["cpu_time"], unit
  }'

# KSMENU in the windows; the monitor is started by it.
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
mono=$(xdotool search --sync --name "^Monochrome display$" | head -1)
shows() {
  for _ in $(seq 100); do
    xwd -silent -id "$mono" | "$build/e2e-window-text" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "  not measured: the window never showed '$1'"
  exit 0
}
hz=$(getconf CLK_TCK)
idle() {
  local seconds=$1 what=$2 before after
  sleep 1
  before=$(cpu_ticks "$monitor")
  sleep "$seconds"
  after=$(cpu_ticks "$monitor")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v what="$what" \
    'BEGIN { printf "  %-58s %.2f %% (%d ticks)\n", "monitor idle, " what " (over " s " s):", 100 * t / hz / s, t }'
}
shows "Version 2.00"
idle "$still_seconds" "nothing blinking"
# To the student-number prompt, where the cursor blinks.
keys() { xdotool key --window "$mono" "$@"; }
keys Return; shows "Kestrune Main Menu"
keys 1; shows "Presenter Program"
keys Return; shows "NIGHTSKY   THEMOON"
keys Right Return; shows "You have chosen"
keys Return; shows "student number:"
idle "$blinking_seconds" "the cursor blinking"
