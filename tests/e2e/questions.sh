#!/usr/bin/env bash
# KSPLAY in a real terminal (tmux) answering the three kinds of question: a question frame
# answered with a hint, a wrong answer, an answer it did not foresee (an automatic hint) and the
# right one; a matching frame letter by letter to its right letters; a true/false frame refused
# once and then answered wrong; the summary with its score, and the registered student's record
# with the run's counts added and the other bytes of the file as they were.
# Usage: questions.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
play=$(e2e_program ksplay)
compiler=$(e2e_program kslesson)

home="$work/machine"
e2e_machine "$home"

cat >"$work/gases.lesson" <<'LESSON'
register CLASS1
frame question
1|Name a noble gas.
16|neon argon
29|Right: a noble gas.
37|Helium, neon or argon would do.
41|oxygen
51|No: oxygen burns.
97|Hint: it glows red in signs.
105|Think of balloons.
gen
frame matching
1|Match each gas with its use.
3|  1  Neon       a  Balloons
4|  2  Helium     b  Signs
16|b
17|a
22|2
29|Well matched.
40|x
gen
frame truefalse
1|Argon is a noble gas.
16|x
29|Right: argon is one.
51|Wrong: argon is one.
eof
LESSON
"$compiler" compile "$work/gases.lesson" "$home/B/GASES.CBT" >/dev/null
# The hand-over record of student 1003, record 2 of CLASS1, on the monochrome display.
printf '"B:GASES   .CBT","A:CLASS1",2,1003,7,0,0,80,1,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"
# The record file: one registered student, every total 0, and twenty bytes of the instructor's.
blanks64=$(printf '%64s' '')
{
  printf '\0\0\0\0\0\0\0\201%s' "$blanks64"
  printf '\0\0\0\0\0\300\172\212'
  printf '01-02-1986'
  head -c 34 /dev/zero
  printf 'Group B, mornings  \377'
} >"$home/B/CLASS1"
cp "$home/B/CLASS1" "$work/CLASS1.before"
rm -f "$home/A/KSMENU.EXE"
cat >"$home/A/KSMENU.EXE" <<'MENU'
#!/bin/sh
clear
echo "Front end started"
exec sleep 60
MENU
chmod +x "$home/A/KSMENU.EXE"

answer() { keys -l "$1"; keys Enter; }

e2e_session lesson "cd '$home/A' && exec env KESTRUNE_HOME='$home' TERM=screen '$play'"
wait_for "Name a noble gas."

# The question frame: a hint asked for, a wrong answer, one it did not foresee, the right one.
answer hint
expect_row 17 " Hint: it glows red in signs."
expect_row 23 " hint"
answer Oxygen
expect_row 17 " No: oxygen burns."
expect_row 23 " Oxygen"
answer helium
expect_row 17 " Think of balloons."
answer Neon
expect_row 17 " Right: a noble gas."
expect_row 23 " Neon"
wait_for "Press ◄──┘"

# The matching frame, one letter at a time, then the right letters.
keys Enter
wait_for "Match each gas with its use."
expect_row 14 "                     Which letter matches Item #  1"
answer g
expect_row 17 "                     Enter one of the letters listed above"
answer B
expect_row 14 "                     Which letter matches Item #  2"
expect_row 23 "                     b"
answer a
expect_row 21 " Correct Answers 1=b 2=a"
expect_row 17 " Well matched."
expect_row 23 " ba"

# The true/false frame: a word it does not take, then a wrong answer.
keys Enter
wait_for "Argon is a noble gas."
answer perhaps
expect_row 17 "                     Enter  true or false, or yes or no"
answer no
expect_row 17 " Wrong: argon is one."
wait_for "Press ◄──┘"

# The summary: two right of three.
keys Enter
wait_for "You are now leaving the lesson"
expect_row 12 "                          Number Correct  =   2"
expect_row 14 "                          Number Questions =  3"
expect_row 16 "                                   Score =  67  %"
expect_row 24 "                          Press ◄──┘ to continue."

# The record: the header and the number as they were, today's date, the run's counts, the
# instructor's bytes untouched.
bytes() { od -An -tx1 -v -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
[ "$(wc -c <"$home/B/CLASS1")" -eq 144 ] || fail "the record file changed its length"
[ "$(bytes "$home/B/CLASS1" 0 80)" = "$(bytes "$work/CLASS1.before" 0 80)" ] || fail "the header or the number changed"
[ "$(head -c 90 "$home/B/CLASS1" | tail -c 10)" = "$(date +%m-%d-%Y)" ] || fail "the record does not hold today's date"
expected="01 00 01 00 01 00 00 00 01 00 01 00 01 00 01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00"
[ "$(bytes "$home/B/CLASS1" 90 34)" = "$expected" ] || fail "the totals are $(bytes "$home/B/CLASS1" 90 34)"
[ "$(bytes "$home/B/CLASS1" 124 20)" = "$(bytes "$work/CLASS1.before" 124 20)" ] || fail "the registration text changed"

keys Enter
wait_for "Front end started"

e2e_finish
