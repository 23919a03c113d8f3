#!/usr/bin/env bash
# The display a program turns to comes to the front: with the colour window moved over the
# monochrome one, the console demonstration switches between the adapters (F2) and each time
# the window of the display in use is the one on top, as its screenshot shows. Skipped where
# Xvfb or xdotool is missing.
# Usage: window_in_use.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
e2e_desktop
demo=$(e2e_program ks-console-demo)
e2e_program ks-monitor >/dev/null
reader=$(e2e_program e2e-window-text)

home=$work/machine
e2e_bare_machine "$home"
echo "screen = window" >>"$home/machine.conf"
(cd "$home" && KESTRUNE_HOME="$home" "$demo" </dev/null >/dev/null 2>&1 || true) &

mono=$(xdotool search --sync --name "^Monochrome display$" | head -1)
colour=$(xdotool search --sync --name "^Colour display$" | head -1)
# What a screenshot of the monochrome window shows: its own text only where it is on top.
mono_shows() { xwd -silent -id "$mono" | "$reader" | grep -qF -- "$1"; }
wait_shown() {
  for _ in $(seq 100); do mono_shows "$1" && return 0; sleep 0.1; done
  fail "the monochrome window never showed '$1' $2"
}
wait_gone() {
  for _ in $(seq 100); do mono_shows "$1" || return 0; sleep 0.1; done
  fail "the monochrome window kept showing '$1' $2"
}

# The demonstration starts on the colour display; the monochrome one says it is not in use.
wait_shown "This display is not in use now." "at the start"
position=$(xdotool getwindowgeometry "$mono" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
# shellcheck disable=SC2086
xdotool windowmove "$colour" $position
wait_gone "This display is not in use now." "with the colour window over it"

xdotool key --window "$colour" F2
wait_shown "Console demonstration: monochrome display" "when the demonstration turned to it"
xdotool key --window "$mono" F2
wait_gone "Console demonstration: monochrome display" "when the demonstration turned to the colour display"
mono_shows "This display is not in use now." && fail "the monochrome window stayed on top of the colour display in use"
xdotool key --window "$colour" F2
wait_shown "Console demonstration: monochrome display" "when the demonstration turned to it again"
xdotool key --window "$mono" F10
e2e_finish
