#!/usr/bin/env bash
# A picture frame of the sample course in a real terminal (tmux, so cells: symbols in a UTF-8
# locale, half blocks in another): NIGHTSKY's Pole Star question on a machine with both displays
# and the monochrome one in use. The right answer asks the student to look at the other monitor;
# Enter shows the Plough on the colour display with its prompt readable, Enter again brings the
# frame back on the monochrome display. S at the monitor prompt shows no picture. With a second
# terminal the monitor prompt stays there while the first shows the picture.
# Usage: picture_frame.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
play=$(e2e_program ksplay)

home="$work/machine"
e2e_machine "$home" "$build/courses"
[ -f "$home/B/PLOUGH.PIC" ] && [ -f "$home/B/PLOUGH.KSG" ] || fail "the sample course has no PLOUGH.PIC and PLOUGH.KSG"
# The hand-over record of the front end for NIGHTSKY on the monochrome display of two.
handover() { printf '"B:NIGHTSKY.CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"; }
# A stand-in front end: the lesson's end is not what this test is about.
rm -f "$home/A/KSMENU.EXE"
printf '#!/bin/sh\necho "Front end started"\nexec sleep 60\n' >"$home/A/KSMENU.EXE"
chmod +x "$home/A/KSMENU.EXE"

# Braille (U+2800-28FF, E2 A0-A3 in UTF-8), which the symbols draw the stars with.
braille=$'\xe2[\xa0-\xa3]'
shows_braille() { screen | LC_ALL=C grep -qE -- "$braille"; }
wait_for_braille() {
  for _ in $(seq $((e2e_wait_seconds * 10))); do
    shows_braille && return 0
    sleep 0.1
  done
  fail "never saw the picture's symbols; the screen was:"
  screen | grep -v "^$" >&2
}

# start_lesson SESSION [LOCALE]
start_lesson() {
  handover
  e2e_session "$1" "cd '$home/A' && exec env -u LC_ALL -u LC_CTYPE KESTRUNE_HOME='$home' TERM=screen COLORTERM=truecolor LANG=${2:-C.UTF-8} '$play'"
  wait_for "Finding Your Way Among the Stars"
  keys Enter
  wait_for "The Plough"
  keys Enter
  wait_for "What is the name of that star?"
  keys polaris Enter
}

start_lesson one
wait_for "Look at other monitor for graphics"
wait_for "Press ◄──┘ to continue"
wait_for "Or press \`S' to skip graphics"
keys Enter
# The picture in symbols, the prompt of W E as text on it.
wait_for "Press [Enter]"
wait_for_braille
expect_absent "▀▀▀"
expect_absent "What is the name of that star?"
keys Enter
wait_for "What is the name of that star?"
wait_for "Right: Polaris, the Pole Star."
shows_braille && fail "the picture's symbols stayed on the text screen"
expect_absent "Press [Enter]"
keys Enter
wait_for "True or false?"

# S at the monitor prompt: the prompt rows cleared, no picture, the feedback goes on.
tmx kill-session -t one
start_lesson two
wait_for "Or press \`S' to skip graphics"
keys x
keys s
wait_for "Right: Polaris, the Pole Star."
expect_absent "Look at other monitor"
expect_absent "▀"

# A second terminal for the display not in use: the prompt stays there, the picture shows here,
# in half blocks where the locale is not UTF-8.
tmx kill-session -t two
tmx new-session -d -s other -x 80 -y 25 "sleep 600"
echo "second_terminal = $(tmx display -p -t other '#{pane_tty}')" >>"$home/machine.conf"
start_lesson three C
wait_for "Look at other monitor for graphics"
keys Enter
wait_for "Press [Enter]"
wait_for "▀▀▀"
shows_braille && fail "symbols in a locale that is not UTF-8"
wait_for "Look at other monitor for graphics" other
wait_for "What is the name of that star?" other
keys Enter
wait_for "Right: Polaris, the Pole Star."

e2e_finish
