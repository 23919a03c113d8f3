#!/usr/bin/env bash
# KSMENU in a real terminal (tmux) on a machine folder of its own: the opening screen, the main
# menu, the general information, the presenter title screen, its help and music switch, back to
# the menu and the opening screen, and F9 ending the program with run state 0. Then a start on
# the colour display while the monochrome one is in use, with the news left on the second
# terminal that shows the monochrome display.
# Usage: frontend_walk.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=${1:?build folder}
if ! command -v tmux >/dev/null 2>&1; then
  echo "frontend_walk: tmux is not installed; skipped"
  exit 0
fi
build=$(cd "$build" && pwd)
menu=""
for candidate in "$build/ksmenu" "$build/programs/ksmenu"; do
  [ -x "$candidate" ] && menu=$candidate
done
[ -n "$menu" ] || { echo "frontend_walk: ksmenu is not built in $build" >&2; exit 1; }

work=$(mktemp -d)
socket="ks-frontend-walk-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A machine folder as the set-up tool makes it, or by hand when the tool is not built.
make_machine() {
  local home=$1
  if [ -x "$build/ks-setup" ] && [ -d "$build/courses" ]; then
    "$build/ks-setup" --home "$home" --bin "$build" --courses "$build/courses" >/dev/null
  else
    mkdir -p "$home/A" "$home/B"
    printf '1,1,44,28,7,0,0,22,1\r\n\032' >"$home/A/VARS"
  fi
  echo "audio = none" >>"$home/machine.conf"
}

failures=0
screen() { tmx capture-pane -p -t "${1:-walk:0}"; }
# Waits (up to ten seconds) until the pane shows the text.
wait_for() {
  local text=$1 pane=${2:-walk:0}
  for _ in $(seq 100); do
    screen "$pane" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "FAIL: never saw '$text' on $pane; the screen was:" >&2
  screen "$pane" | grep -v "^$" >&2
  failures=$((failures + 1))
  return 0
}
# The text starts at this column of some row of the pane (columns from 1, counted in characters).
expect_at_column() {
  local text=$1 column=$2 pane=${3:-walk:0}
  if ! screen "$pane" | python3 -c '
import sys
text, column = sys.argv[1], int(sys.argv[2])
sys.exit(0 if any(line.find(text) + 1 == column for line in sys.stdin.read().splitlines()) else 1)
' "$text" "$column"; then
    echo "FAIL: '$text' is not at column $column on $pane" >&2
    failures=$((failures + 1))
  fi
}
run_state() { od -An -tu1 -j 240 -N1 "$1/bios" | tr -d ' '; }

home=$work/machine
make_machine "$home"
tmx new-session -d -s walk -x 80 -y 25 "env -i HOME=\"$HOME\" PATH=\"$PATH\" TERM=screen KESTRUNE_HOME=\"$home\" PS1='$ ' bash --norc --noprofile"
wait_for '$'
tmx send-keys -t walk:0 "clear; \"$menu\"; echo menu-status=\$?" Enter

# The opening screen: banner, box, Enter line and the two labels.
wait_for "KESTRUNE"
wait_for "Version 2.00"
wait_for "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"
expect_at_column "║             KESTRUNE              ║" 22
expect_at_column "Press ◄──┘ to continue" 28
expect_at_column "F3Color" 7
expect_at_column "F9Quit" 69
[ "$(run_state "$home")" = 1 ] || { echo "FAIL: run state $(run_state "$home") on the opening screen" >&2; failures=$((failures + 1)); }

tmx send-keys -t walk:0 Enter
wait_for "Kestrune Main Menu"
expect_at_column "│     1. Presenter        │" 25
expect_at_column "F1 Help" 7
expect_at_column "F9 Quit" 70
[ "$(run_state "$home")" = 2 ] || { echo "FAIL: run state $(run_state "$home") on the main menu" >&2; failures=$((failures + 1)); }

tmx send-keys -t walk:0 F1
wait_for "General Information"
wait_for "4. Preparer- This prepares the"
tmx send-keys -t walk:0 Enter
wait_for "Kestrune Main Menu"

tmx send-keys -t walk:0 1
wait_for "Presenter Program"
expect_at_column "F1Help" 6
expect_at_column "F9Quit" 69
tmx send-keys -t walk:0 F1
wait_for "Help - Presenter Program"
wait_for " * Type QUIT"
tmux_enter_then() { tmx send-keys -t walk:0 Enter; wait_for "$1"; }
tmux_enter_then "Presenter Program"
tmx send-keys -t walk:0 F4
wait_for "Presenter Program"

tmx send-keys -t walk:0 F9
wait_for "Kestrune Main Menu"
tmx send-keys -t walk:0 F9
wait_for "F3Color"
tmx send-keys -t walk:0 F9
wait_for "menu-status=0"
state=$(run_state "$home")
if [ "$state" != 0 ]; then
  echo "FAIL: run state $state after F9, not 0" >&2
  failures=$((failures + 1))
fi
grep -q $'^1,1,44,28,7,0,0,22,1\r$' "$home/A/VARS" || { echo "FAIL: VARS changed" >&2; failures=$((failures + 1)); }

# Colour wanted, monochrome in use, two monitors: the news stays on the monochrome display, which
# the second terminal shows, while the opening screen comes up on the colour display.
two=$work/two
make_machine "$two"
printf '2,2,44,28,7,1,1,3,1\r\n\032' >"$two/A/VARS"
tmx new-window -d -t walk:1 "sleep 600"
second_tty=$(tmx display-message -p -t walk:1 '#{pane_tty}')
echo "second_terminal = $second_tty" >>"$two/machine.conf"
tmx send-keys -t walk:0 "clear; KESTRUNE_HOME=\"$two\" \"$menu\"; echo two-status=\$?" Enter
wait_for "KESTRUNE"
wait_for "Now we're going to the other display." walk:1
wait_for "Please make sure that it's turned on!" walk:1
wait_for "Press F3 to stop!" walk:1
tmx send-keys -t walk:0 F9
wait_for "two-status=0"

if [ "$failures" -ne 0 ]; then
  echo "frontend_walk: $failures failure(s)" >&2
  exit 1
fi
echo "frontend_walk: all checks passed"
