#!/usr/bin/env bash
# KSPLAY in a real terminal (tmux) on a machine folder made by the set-up tool: a lesson of text
# and question frames run from its first frame to its summary, paging back and forth, an answer,
# a typed goto and quit, the summary, and KSMENU.EXE started in the presenter's place with run
# state 3. (What the presenter takes while it waits is measured by bench/presenter_idle_figures.sh.)
# Usage: presenter_lesson.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
play=$(e2e_program ksplay)
compiler=$(e2e_program kslesson)

home="$work/machine"
e2e_machine "$home"

cat >"$work/flow.lesson" <<'LESSON'
frame text
1|Welcome to the flow lesson.
3|Press Enter to go on.
gen
frame question
1|Question one: what is two and two?
16|four 4
29|Right: two and two make four.
gen
label second
frame text
1|The second text frame.
gen
label last
frame question
1|The last question.
eof
LESSON
"$compiler" compile "$work/flow.lesson" "$home/B/FLOW.CBT" >/dev/null
# The hand-over record the front end writes for the monochrome display.
printf '"B:FLOW    .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"
# A stand-in front end that says when it was started and what the run state was.
rm -f "$home/A/KSMENU.EXE"
cat >"$home/A/KSMENU.EXE" <<'MENU'
#!/bin/sh
state=$(od -An -tu1 -j240 -N1 "$KESTRUNE_HOME/bios" | tr -d ' ')
echo "$state" >"$KESTRUNE_HOME/menu-started"
clear
echo "Front end started, run state $state"
exec sleep 60
MENU
chmod +x "$home/A/KSMENU.EXE"

e2e_session lesson "cd '$home/A' && exec env KESTRUNE_HOME='$home' TERM=screen '$play'"
wait_for "Welcome to the flow lesson."
wait_for "Press ◄──┘"

keys Enter
wait_for "Question one: what is two and two?"
keys four
wait_for "four"
expect_row 16 " four"

# A page back shows the text frame without its prompt; a page on brings the question back.
keys PPage
wait_for "Welcome to the flow lesson."
expect_absent "Question one"
expect_absent "Press ◄──┘"
keys x
wait_for "PgUp, PgDn, Home, or End"
keys NPage
wait_for "Question one: what is two and two?"
expect_absent "Welcome"

# A right answer, judged: its feedback, the continue prompt; Enter goes on to the next frame.
keys Four Enter
wait_for "Right: two and two make four."
wait_for "Press ◄──┘"
keys Enter
wait_for "The second text frame."
keys Enter
wait_for "The last question."

# A typed goto, then quit from the same question.
keys "goto second" Enter
wait_for "The second text frame."
keys Enter
wait_for "The last question."
keys "I quit" Enter
wait_for "You are now leaving the lesson"
expect_row 3 "                        You are now leaving the lesson"
expect_row 5 "                                  FLOW"
expect_row 9 "                          Summary of The Lesson"
expect_row 12 "                          Number Correct  =   1"
expect_row 14 "                          Number Questions =  1"
expect_row 16 "                                   Score =  100  %"
expect_row 24 "                          Press ◄──┘ to continue."

keys Enter
wait_for "Front end started, run state 3"
[ "$(cat "$home/menu-started" 2>/dev/null)" = 3 ] || fail "KSMENU.EXE was not started with run state 3"

e2e_finish
