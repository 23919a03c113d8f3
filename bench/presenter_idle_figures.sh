#!/usr/bin/env bash
# The presenter's idle figures: the processor time KSPLAY takes in a real terminal (tmux) while it
# waits for the student at a text frame's continue prompt, in a question's answer field, and with
# the sample course's Plough picture on the screen (the picture frame of NIGHTSKY).
# Usage: presenter_idle_figures.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/terminal_figures.sh"
terminal_figures_start "presenter idle figures" "KSPLAY waiting for the student in a terminal (limit: under 1% of a core)" \
  ksplay kslesson ks-setup
home=$work

courses="$build/courses"
[ -f "$courses/NIGHTSKY.CBT" ] || courses="$home/no-courses"
mkdir -p "$home/no-courses"
"$build/ks-setup" --home "$home/pc" --bin "$build" --courses "$courses" >/dev/null
pc="$home/pc"
echo "audio = none" >>"$pc/machine.conf"
printf '#!/bin/sh\nsleep 60\n' >"$pc/A/KSMENU.EXE.new" && mv -f "$pc/A/KSMENU.EXE.new" "$pc/A/KSMENU.EXE"
chmod +x "$pc/A/KSMENU.EXE"
printf 'frame text\n1|A text frame.\ngen\nframe question\n1|A question.\n16|yes\neof\n' >"$home/idle.lesson"
"$build/kslesson" compile "$home/idle.lesson" "$pc/B/IDLE.CBT" >/dev/null

measure() {
  local label=$1 pid=$2 seconds=5 before after start end
  before=$(cpu_ticks "$pid")
  start=$(date +%s.%N)
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  end=$(date +%s.%N)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v a="$start" -v b="$end" -v l="$label" \
    'BEGIN { printf "  %-58s %.3f%% of a core over %.1f s\n", l ":", 100 * t / hz / (b - a), b - a }'
}
# KSPLAY on lesson $1 of drive B, as the front end hands it over for the monochrome display.
start_lesson() {
  printf '"B:%-8s.CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' "$1" >"$pc/A/vars2"
  tmx kill-server 2>/dev/null || true
  tmx new-session -d -x 80 -y 25 -c "$pc/A" "exec env KESTRUNE_HOME='$pc' TERM=screen COLORTERM=truecolor '$build/ksplay'"
  tmx display-message -p '#{pane_pid}'
}

pid=$(start_lesson IDLE)
wait_for "A text frame."
measure "at the continue prompt" "$pid"
tmx send-keys Enter
wait_for "A question."
tmx send-keys yes
wait_for "yes"
measure "in the answer field" "$pid"

if [ ! -f "$pc/B/NIGHTSKY.CBT" ]; then
  echo "  (no sample course in $build/courses: the picture is not measured)"
  exit 0
fi
pid=$(start_lesson NIGHTSKY)
wait_for "Finding Your Way Among the Stars"
tmx send-keys Enter
wait_for "The Plough"
tmx send-keys Enter
wait_for "What is the name of that star?"
tmx send-keys polaris Enter
wait_for "Look at other monitor for graphics"
tmx send-keys Enter
wait_for "Press [Enter]"
measure "with a picture on the screen" "$pid"
