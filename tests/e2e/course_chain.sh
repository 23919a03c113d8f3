#!/usr/bin/env bash
# A course of two programs in a real terminal (tmux): a lesson's feedback chains with b:NEXT to
# the course program of tools/course on drive B, which reads the chain file, asks its own
# question, writes the chain file back with its question counted and starts KSPLAY again. The
# lesson resumes at the frame after the one that chained, the chain file is gone, and the summary
# counts the questions of both programs. Twice: with the chain file on the lesson drive, and on
# a drive of the machine's own (chain_drive = A), where the course program is told to find it.
# Usage: course_chain.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
source_dir=$(cd "${2:?source folder}" && pwd)
play=$(e2e_program ksplay)
compiler=$(e2e_program kslesson)

home="$work/machine"
e2e_machine "$home"

cat >"$work/birds.lesson" <<'LESSON'
frame text
1|The birds of the garden.
gen
label robin
frame question
1|Which bird has a red breast?
16|robin
26|b:NE XT
gen
frame text
1|Back in the lesson after the chain.
gen
frame question
1|Which bird sings at night?
16|nightingale
eof
LESSON
"$compiler" compile "$work/birds.lesson" "$home/B/BIRDS.CBT" >/dev/null
cp "$source_dir/tools/course/course-program" "$home/B/NEXT.EXE"
printf '"B:BIRDS   .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"
# A stand-in front end that says when it was started.
rm -f "$home/A/KSMENU.EXE"
cat >"$home/A/KSMENU.EXE" <<'MENU'
#!/bin/sh
clear
echo "Front end started"
exec sleep 60
MENU
chmod +x "$home/A/KSMENU.EXE"

# One course run, with the chain file on drive $1 and none on drive $2.
course_run() {
  local chain_drive=$1 other_drive=$2
  e2e_session "course$chain_drive" "cd '$home/A' && exec env KESTRUNE_HOME='$home' TERM=screen '$play'"
  wait_for "The birds of the garden."
  keys Enter
  wait_for "Which bird has a red breast?"
  keys robin Enter

  # The course program runs in the presenter's place, with the chain file KSPLAY wrote: the lesson,
  # the label of the frame, its first record, the record loaded last, the 17 counters (one text
  # frame, one question, answered right) and the demo fields (none under way).
  wait_for "Course program: you come from lesson BIRDS.CBT, frame robin."
  expected=$(printf 'BIRDS   .CBT,robin, 3, 8, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,nodemo,, 0\r\n\032' | od -An -c)
  actual=$(od -An -c "$home/$chain_drive/CBTCHAIN.CAI" 2>/dev/null || true)
  [ "$actual" = "$expected" ] || fail "the chain file is: $actual"
  keys two Enter
  wait_for "Right: Phobos and Deimos."
  keys Enter

  # KSPLAY again: the lesson goes on after the chained question, and the chain file is used up.
  wait_for "Back in the lesson after the chain."
  expect_absent "The birds of the garden."
  [ ! -e "$home/$chain_drive/CBTCHAIN.CAI" ] || fail "the chain file is still on drive $chain_drive after the resume"
  keys Enter
  wait_for "Which bird sings at night?"
  keys nightingale Enter
  wait_for "Press ◄──┘"
  keys Enter
  wait_for "Summary of The Lesson"
  expect_row 12 "                          Number Correct  =   3"
  expect_row 14 "                          Number Questions =  3"
  expect_row 16 "                                   Score =  100  %"
  keys Enter
  wait_for "Front end started"
  [ ! -e "$home/$other_drive/CBTCHAIN.CAI" ] || fail "a chain file was written on drive $other_drive"
}

course_run B A
echo "chain_drive = A" >>"$home/machine.conf"
course_run A B

e2e_finish
