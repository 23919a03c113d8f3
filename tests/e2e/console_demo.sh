#!/usr/bin/env bash
# The console demonstration in a real terminal (tmux): glyphs drawn, named keys decoded and
# echoed, the beep as the terminal's bell, typing in a field, a too-small terminal, Ctrl-Z and
# fg, Esc twice and F10 quitting, Ctrl-C, SIGTERM and SIGHUP ending the program with run state 0,
# a crash, the other display on a second terminal, and the terminal given back each time.
# Usage: console_demo.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
demo=$(e2e_program ks-console-demo)
home=$work
e2e_bare_machine "$home"

# The shell's prompt tells the status of the last command, so the demo runs alone as its job.
start_demo() {
  keys "clear; \"$demo\"" Enter
  wait_for "Console demonstration: colour display"
}

e2e_shell demo "$home" 'status=$? $ '
wait_for 'status=0 $'
start_demo

# Every glyph of the code page, control-code pictures included.
for glyphs in "☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ► ◄" "~ ⌂" "Ç ü é â ä" "░ ▒ ▓ │ ┤" "╔ ╩ ╦ ╠ ═ ╬" "α ß Γ π Σ" "√ ⁿ ² ■"; do
  wait_for "$glyphs"
done

# Named keys, each echoed as the PC gives it.
while read -r key echo; do
  keys "$key"
  wait_for "Key:  $echo"
done <<'KEYS'
Up NUL 72  Up
F1 NUL 59  F1
PgDn NUL 81  PgDn
Home NUL 71  Home
End NUL 79  End
PgUp NUL 73  PgUp
Left NUL 75  Left
Right NUL 77  Right
Down NUL 80  Down
DC NUL 83  Del
F5 NUL 63  F5
Enter 13  Enter
BSpace 8  Backspace
Tab 9  Tab
q 113  q
KEYS

# F1 beeps, and with no audio device that is the terminal's bell.
[ "$(tmx display -p -t demo:0 '#{window_bell_flag}')" = 1 ] || fail "the beep did not ring the terminal's bell"

# Typing in the field, with Backspace.
keys h e l l o BSpace
wait_for -E "Type: qhell *$"
wait_for "Keys: Tab q h e l l o Backspace"

# A terminal too small for the screen, then large enough again.
tmx resize-window -t demo:0 -x 60 -y 20
wait_for "Please make this terminal larger"
tmx resize-window -t demo:0 -x 90 -y 28
wait_for -E "Type: qhell *$"
expect_absent "Please make this terminal larger"

# Ctrl-Z hands the terminal to the shell; fg brings the whole screen back.
keys C-z
wait_for "Stopped"
keys fg Enter
wait_for -E "Type: qhell *$"
wait_for "α ß Γ π Σ"

# Esc twice quits with status 0, the terminal given back.
keys Escape Escape
wait_for "status=0 $"
expect_terminal_given_back

# A BIOS file with the monochrome display in use (10h) and run state 2 (F0h) left by a program.
leave_run_state_2() {
  head -c 274 /dev/zero >"$home/bios"
  printf '\060' | dd of="$home/bios" bs=1 seek=16 conv=notrunc status=none
  printf '\002' | dd of="$home/bios" bs=1 seek=240 conv=notrunc status=none
}
demo_pid() { pgrep -P "$(tmx display -p -t demo:0 '#{pane_pid}')"; }

# Ctrl-C ends the program as an interrupted program ends: run state 0, status 130. SIGTERM and
# SIGHUP end it the same way (128 + the signal); a crash gives the terminal back too.
leave_run_state_2
start_demo
keys C-c
wait_for "status=130 $"
expect_run_state 0 "after Ctrl-C"
expect_terminal_given_back
for ending in TERM:143:0 HUP:129:0 SEGV:139:2; do
  IFS=: read -r signal status state <<<"$ending"
  leave_run_state_2
  start_demo
  kill "-$signal" "$(demo_pid)"
  wait_for "status=$status $"
  expect_run_state "$state" "after SIG$signal"
  expect_terminal_given_back
done

# The display not in use shows on a second terminal; F10 quits.
tmx new-window -d -t demo:1 "sleep 600"
second_tty=$(tmx display -p -t demo:1 '#{pane_tty}')
echo "second_terminal = $second_tty" >>"$home/machine.conf"
start_demo
wait_for "This display is not in use now." demo:1
keys F2
wait_for "Console demonstration: monochrome display"
wait_for "This display is not in use now." demo:1
keys F10
wait_for "status=0 $"
expect_terminal_given_back

# A malformed machine.conf stops the program before it takes the screen, naming file and line.
echo "displays = three" >>"$home/machine.conf"
keys "clear; \"$demo\"" Enter
wait_for "status=2 $"
wait_for -E "machine.conf.*(line )?3"
expect_terminal_given_back

e2e_finish
