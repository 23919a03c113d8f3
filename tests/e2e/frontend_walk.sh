#!/usr/bin/env bash
# KSMENU in a real terminal (tmux) on a machine folder of its own: the opening screen, the main
# menu, the general information, the presenter title screen, its help and music switch, back to
# the menu and the opening screen, and F9 ending the program with run state 0. Then a start on
# the colour display while the monochrome one is in use, with the news left on the second
# terminal that shows the monochrome display.
# Usage: frontend_walk.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
menu=$(e2e_program ksmenu)

# A machine folder as the set-up tool makes it, or by hand when the tool is not built.
make_machine() {
  local home=$1
  if e2e_built ks-setup >/dev/null && [ -d "$build/courses" ]; then
    e2e_machine "$home" "$build/courses"
  else
    e2e_bare_machine "$home"
    printf '1,1,44,28,7,0,0,22,1\r\n\032' >"$home/A/VARS"
  fi
}

# The text starts at this column of some row of the pane (columns from 1, counted in characters).
expect_at_column() {
  local text=$1 column=$2 pane=${3:-$e2e_pane}
  if ! screen "$pane" | python3 -c '
import sys
text, column = sys.argv[1], int(sys.argv[2])
sys.exit(0 if any(line.find(text) + 1 == column for line in sys.stdin.read().splitlines()) else 1)
' "$text" "$column"; then
    fail "'$text' is not at column $column on $pane"
  fi
}

home=$work/machine
make_machine "$home"
e2e_shell walk "$home" '$ '
wait_for '$'
keys "clear; \"$menu\"; echo menu-status=\$?" Enter

# The opening screen: banner, box, Enter line and the two labels.
wait_for "KESTRUNE"
wait_for "Version 2.00"
wait_for "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"
expect_at_column "║             KESTRUNE              ║" 22
expect_at_column "Press ◄──┘ to continue" 28
expect_at_column "F3Color" 7
expect_at_column "F9Quit" 69
expect_run_state 1 "on the opening screen"

keys Enter
wait_for "Kestrune Main Menu"
expect_at_column "│     1. Presenter        │" 25
expect_at_column "F1 Help" 7
expect_at_column "F9 Quit" 70
expect_run_state 2 "on the main menu"

keys F1
wait_for "General Information"
wait_for "4. Preparer- This prepares the"
keys Enter
wait_for "Kestrune Main Menu"

keys 1
wait_for "Presenter Program"
expect_at_column "F1Help" 6
expect_at_column "F9Quit" 69
keys F1
wait_for "Help - Presenter Program"
wait_for " * Type QUIT"
tmux_enter_then() { keys Enter; wait_for "$1"; }
tmux_enter_then "Presenter Program"
keys F4
wait_for "Presenter Program"

keys F9
wait_for "Kestrune Main Menu"
keys F9
wait_for "F3Color"
keys F9
wait_for "menu-status=0"
expect_run_state 0 "after F9"
grep -q $'^1,1,44,28,7,0,0,22,1\r$' "$home/A/VARS" || fail "VARS changed"

# Colour wanted, monochrome in use, two monitors: the news stays on the monochrome display, which
# the second terminal shows, while the opening screen comes up on the colour display.
two=$work/two
make_machine "$two"
printf '2,2,44,28,7,1,1,3,1\r\n\032' >"$two/A/VARS"
tmx new-window -d -t walk:1 "sleep 600"
second_tty=$(tmx display-message -p -t walk:1 '#{pane_tty}')
echo "second_terminal = $second_tty" >>"$two/machine.conf"
keys "clear; KESTRUNE_HOME=\"$two\" \"$menu\"; echo two-status=\$?" Enter
wait_for "KESTRUNE"
wait_for "Now we're going to the other display." walk:1
wait_for "Please make sure that it's turned on!" walk:1
wait_for "Press F3 to stop!" walk:1
keys F9
wait_for "two-status=0"

e2e_finish
