#!/usr/bin/env bash
# A picture frame of the sample course in a real terminal (tmux, so block cells): NIGHTSKY's Pole
# Star question on a machine with both displays and the monochrome one in use. The right answer
# asks the student to look at the other monitor; Enter shows the Plough on the colour display
# with its prompt readable, Enter again brings the frame back on
# the monochrome display. S at the monitor prompt shows no picture. With a second terminal the
# monitor prompt stays there while the first shows the picture.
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

start_lesson() {
  handover
  e2e_session "$1" "cd '$home/A' && exec env KESTRUNE_HOME='$home' TERM=screen COLORTERM=truecolor '$play'"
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
# The picture in half blocks, the prompt of W E as text on it.
wait_for "Press [Enter]"
wait_for "▀▀▀"
expect_absent "What is the name of that star?"
keys Enter
wait_for "What is the name of that star?"
wait_for "Right: Polaris, the Pole Star."
expect_absent "▀"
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

# A second terminal for the display not in use: the prompt stays there, the picture shows here.
tmx kill-session -t two
tmx new-session -d -s other -x 80 -y 25 "sleep 600"
echo "second_terminal = $(tmx display -p -t other '#{pane_tty}')" >>"$home/machine.conf"
start_lesson three
wait_for "Look at other monitor for graphics"
keys Enter
wait_for "Press [Enter]"
wait_for "Look at other monitor for graphics" other
wait_for "What is the name of that star?" other
keys Enter
wait_for "Right: Polaris, the Pole Star."

e2e_finish
