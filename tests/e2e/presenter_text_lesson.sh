#!/usr/bin/env bash
# The presenter in a real terminal (tmux): a compiled text lesson shown frame by frame with the
# continue prompt, a wrong key refused, paging back and forward, the summary and the front end
# started at the end with run state 3; a missing lesson asked for; an unusable lesson stopped
# with run state 0.
# The terminal is given back each time.
# Usage: presenter_text_lesson.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
ksplay=$(e2e_program ksplay)
kslesson=$(e2e_program kslesson)

home=$work
e2e_bare_machine "$home"
printf '"B:TOUR    .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"
seq -s, 1 56 >"$home/A/ks.vid"
# The front end only says that it was started.
printf '#!/bin/sh\necho "front end started"\n' >"$home/A/KSMENU.EXE"
chmod +x "$home/A/KSMENU.EXE"
cat >"$home/tour.lesson" <<'EOF'
width 40
frame text
  2|   A Short Tour of the Sky
  5|Planets shine ☼ steadily.
 24|Last row of the first frame
gen
frame text
  2|The Moon has no light of its own.
gen
frame text
  2|The end of the tour.
eof
EOF
"$kslesson" compile "$home/tour.lesson" "$home/B/TOUR.CBT" >/dev/null

start_presenter() {
  keys "clear; \"$ksplay\"" Enter
}

e2e_shell demo "$home" 'status=$? $ '
wait_for 'status=0 $'

# Frames from the text margin (column 21 on the monochrome display), the prompt at column 68.
start_presenter
wait_for "                       A Short Tour of the Sky"
wait_for "                    Last row of the first frame"
wait_for "                                                                   Press ◄──┘"
keys x
wait_for " Oops! Wrong key."
keys Enter
wait_for "The Moon has no light of its own."
keys PPage
wait_for "Planets shine ☼ steadily."
keys Enter
wait_for "PgUp, PgDn, Home, or End"
keys End
wait_for "The Moon has no light of its own."
keys Enter
wait_for "The end of the tour."
keys Enter
wait_for "You are now leaving the lesson"
keys Enter
wait_for "front end started"
wait_for 'status=0 $'
expect_run_state 3 "after the lesson"
expect_terminal_given_back

# A lesson that is not on drive B: the prompt names it; Esc returns to the front end.
mv "$home/B/TOUR.CBT" "$home/TOUR.CBT"
start_presenter
wait_for "Lesson file for the lesson"
wait_for "is in drive B, then press ◄──┘ ."
keys Escape
wait_for "front end started"
mv "$home/TOUR.CBT" "$home/B/TOUR.CBT"

# A lesson with a record the format does not know stops with the instructor message.
printf 'frame text\n1|ok\ngen\nraw mc xyzzy\neof\n' >"$home/bad.lesson"
"$kslesson" compile --force "$home/bad.lesson" "$home/B/TOUR.CBT" >/dev/null 2>&1
start_presenter
wait_for "contains unusable information."
keys Enter
wait_for 'status=1 $'
expect_run_state 0 "after the unusable lesson"
expect_terminal_given_back

e2e_finish
