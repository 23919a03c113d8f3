#!/usr/bin/env bash
# The demo's figures: the processor time KSPLAY takes, in a real terminal, while a demo entry's
# thinking time runs and while the interruption prompt waits for the student. The demo is run from
# the demo control as a user would (goto demo, R, B) in tmux.
# Usage: demo_figures.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
ksplay="$build/ksplay"
kslesson="$build/kslesson"
source "$(dirname "$0")/terminal_figures.sh"
terminal_figures_start "demo figures" "KSPLAY playing a demo in a terminal (limit: under 1% of a core)" ksplay kslesson
home=$work

mkdir -p "$home/A" "$home/B"
echo "audio = none" >"$home/machine.conf"
printf '"B:IDLE    .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"
seq -s, 1 56 >"$home/A/ks.vid"
printf '#!/bin/sh\nsleep 60\n' >"$home/A/KSMENU.EXE"
chmod +x "$home/A/KSMENU.EXE"
printf 'frame question\n1|Type goto demo\n16|x\n29|Yes.\n51|No.\ngen\neof\n' >"$home/idle.lesson"
"$kslesson" compile "$home/idle.lesson" "$home/B/IDLE.CBT" >/dev/null
# One entry that thinks for a minute before it types.
printf 'x\x80 60\r\n' >"$home/B/IDLE.DMO"

tmx new-session -d -x 80 -y 25 -c "$home" "exec env KESTRUNE_HOME='$home' TERM=screen '$ksplay'"
pid=$(tmx display-message -p '#{pane_pid}')
measure() {
  local label=$1 seconds=10 before after start end
  before=$(cpu_ticks "$pid")
  start=$(date +%s.%N)
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  end=$(date +%s.%N)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v a="$start" -v b="$end" -v l="$label" \
    'BEGIN { printf "  %-58s %.3f%% of a core over %.1f s\n", l ":", 100 * t / hz / (b - a), b - a }'
}

wait_for "Type goto demo"
tmx send-keys "goto demo" Enter
# Each prompt plays its tune before it reads a key, and drops what was typed meanwhile.
wait_for "Press R to Run"
sleep 1
tmx send-keys R
wait_for "Choose A or B Drive"
sleep 1
tmx send-keys B
sleep 1
measure "an entry's thinking time"
tmx send-keys x
wait_for "Esc to quit"
measure "the interruption prompt"
