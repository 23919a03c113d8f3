#!/usr/bin/env bash
# The video disc's figures: the processor time KSPLAY takes in a real terminal while a long
# segment plays on the player simulator (it sleeps on the keyboard and the serial line together),
# and what ks-player itself takes meanwhile, counting frames on its panel.
# Usage: video_figures.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/terminal_figures.sh"
terminal_figures_start "video figures" "KSPLAY while a video segment plays (limit: under 1% of a core)" \
  ksplay kslesson ks-player ks-setup
home=$work/machine

mkdir -p "$work/none"
"$build/ks-setup" --home "$home" --bin "$build" --courses "$work/none" >/dev/null
echo "audio = none" >>"$home/machine.conf"
printf '"B:VIDEO   .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"
# A minute of the disc.
printf 'M 1\r\nS 100\r\nP 1900\r\n' >"$home/B/LONG.KSV"
printf 'frame question\n1|Watch?\n16|yes\n26|V:LONG\n29|Done.\ngen\neof\n' >"$work/video.lesson"
"$build/kslesson" compile "$work/video.lesson" "$home/B/VIDEO.CBT" >/dev/null

tmx new-session -d -s player -x 80 -y 25 "exec '$build/ks-player' --home '$home'"
tmx new-session -d -s lesson -x 80 -y 25 -c "$home/A" "exec env KESTRUNE_HOME='$home' TERM=screen '$build/ksplay'"
measure() {
  local label=$1 seconds=10 before_play before_player after_play after_player start end
  before_play=$(cpu_ticks "$play")
  before_player=$(cpu_ticks "$player")
  start=$(date +%s.%N)
  sleep "$seconds"
  after_play=$(cpu_ticks "$play")
  after_player=$(cpu_ticks "$player")
  end=$(date +%s.%N)
  awk -v p=$((after_play - before_play)) -v s=$((after_player - before_player)) -v hz="$(getconf CLK_TCK)" \
    -v a="$start" -v b="$end" -v l="$label" \
    'BEGIN { d = b - a
             printf "  %-40s KSPLAY %.3f%%, ks-player %.3f%% of a core over %.1f s\n", l ":", 100 * p / hz / d, 100 * s / hz / d, d }'
}

wait_for "linked at" player
wait_for "Watch?" lesson
play=$(tmx display-message -p -t lesson '#{pane_pid}')
player=$(tmx display-message -p -t player '#{pane_pid}')
tmx send-keys -t lesson yes Enter
wait_for "PLAYING" player
measure "a segment playing"
tmx send-keys -t lesson Space
wait_for "PAUSED" player
measure "the segment paused"
