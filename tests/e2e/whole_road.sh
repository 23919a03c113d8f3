#!/usr/bin/env bash
# The whole road of a lesson in a real terminal (tmux), on the sample machine the set-up tool
# makes: KSMENU's opening screen, the main menu, the presenter title screen, the lesson chooser,
# the registration of student 1003 for THEMOON, the lesson answered in KSPLAY, its summary, and
# KSMENU again at the title screen, started with run state 3 and showing with run state 2; the
# student's record holds the lesson. Then F9 from the title, the main menu and the opening screen
# ends the program with run state 0.
# Usage: whole_road.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
menu=$(e2e_program ksmenu)
e2e_program ksplay >/dev/null
for needed in courses/THEMOON.CBT courses/SKYCLASS; do
  [ -e "$build/$needed" ] || { echo "whole_road: $needed is not built in $build" >&2; exit 1; }
done
# The tunes of the feedback play in real time.
e2e_wait_seconds=15

home=$work/machine
e2e_machine "$home" "$build/courses"
# KSMENU as the presenter starts it, with the run state it finds noted down first.
rm "$home/A/KSMENU.EXE"
cat >"$home/A/KSMENU.EXE" <<EOF
#!/bin/sh
od -An -tu1 -j 240 -N1 "$home/bios" 2>/dev/null | tr -d ' ' >>"$work/run-states" || true
exec "$menu"
EOF
chmod +x "$home/A/KSMENU.EXE"

e2e_shell road "$home" '$ '
wait_for '$'
keys "clear; cd \"$home\" && A/KSMENU.EXE; echo menu-status=\$?" Enter

wait_for "Version 2.00"
keys Enter
wait_for "Kestrune Main Menu"
keys 1
wait_for "Presenter Program"
keys Enter
wait_for "These lessons are on drive B:"
wait_for "NIGHTSKY   THEMOON"
keys Right Enter
wait_for "You have chosen THEMOON"
keys Enter
wait_for "student number:"
keys 1003 Enter

# KSPLAY: the registered lesson, answered right.
wait_for "The Moon and Its Phases"
keys Enter
wait_for "What is it?"
keys waxing Enter
wait_for "Right: a waxing moon."
keys Enter
wait_for "True or false?"
keys yes Enter
wait_for "True. At full moon"
keys Enter
wait_for "Good night!"
keys Enter
wait_for "You are now leaving the lesson"
wait_for "Number Correct  =   2"
wait_for "Number Questions =  2"
wait_for "Score =  100  %"
keys Enter

# Back in KSMENU, at the title screen.
wait_for "Presenter Program"
expect_run_state 2 "at the title screen"
starts=$(tr '\n' ' ' <"$work/run-states")
[ "$starts" = "3 " ] || [ "$starts" = "0 3 " ] || fail "KSMENU started with run states '$starts', not 3 after the lesson"

# The student's record (record 4 of SKYCLASS): today's date, the lesson counted once, its
# right question and true/false answer, the name kept.
python3 - "$home/B/SKYCLASS" <<'EOF' || failures=$((failures + 1))
import datetime, struct, sys
data = open(sys.argv[1], "rb").read()
record = data[3 * 72:4 * 72]
date = record[8:18].decode("ascii")
totals = struct.unpack("<17h", record[18:52])
problems = []
if date != datetime.date.today().strftime("%m-%d-%Y"):
    problems.append("date %r" % date)
for counter, wanted in ((1, 1), (2, 1), (4, 2), (5, 1), (6, 1), (15, 1)):
    if totals[counter - 1] != wanted:
        problems.append("counter %d is %d, not %d" % (counter, totals[counter - 1], wanted))
if record[52:72] != b"Jo Marsh".ljust(20):
    problems.append("text %r" % record[52:72])
for other in (1, 2):
    if data[other * 72 + 8:other * 72 + 18] != b" " * 10:
        problems.append("record %d was written" % (other + 1))
if problems:
    print("FAIL: the record of student 1003: " + ", ".join(problems), file=sys.stderr)
    sys.exit(1)
EOF

# F9 from the title screen, the main menu and the opening screen: the program ends.
e2e_leave_front_end
expect_run_state 0 "after the end"

e2e_finish
