#!/usr/bin/env bash
# The instructor's programs from KSMENU's main menu in a real terminal (tmux), on the sample
# machine: choice 2, the Reporter on the course's record file, a student registered and back to
# the menu; choice 4, the Preparer preparing the changed source of a sample lesson and back to
# the menu; then the lesson in KSPLAY shows the change.
# Usage: instructor_programs.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
menu=$(e2e_program ksmenu)
for program in ksplay ksrep ksprep; do e2e_program "$program" >/dev/null; done
for needed in courses/THEMOON.CBT courses/THEMOON.LES courses/SKYCLASS; do
  [ -e "$build/$needed" ] || { echo "instructor_programs: $needed is not built in $build" >&2; exit 1; }
done

home=$work/machine
e2e_machine "$home" "$build/courses"
# The instructor edits the lesson's title in its source.
sed -i 's/The Moon and Its Phases/The Moon, Revised Edition/' "$home/B/THEMOON.LES"
grep -q "Revised Edition" "$home/B/THEMOON.LES" || fail "the source was not changed"

e2e_shell instructor "$home" '$ '
wait_for '$'
keys "clear; cd \"$home\" && A/KSMENU.EXE; echo menu-status=\$?" Enter
wait_for "Version 2.00"
keys Enter
wait_for "Kestrune Main Menu"

# The Reporter.
keys 2
wait_for "Kestrune Reporter"
wait_for "Which drive holds the course?"
keys Enter
wait_for "SKYCLASS"
keys Enter
wait_for "Reporter: B:SKYCLASS"
wait_for "3 students, as in the file"
wait_for "F1Number F2Date F3Score F4Detail"
keys F5
wait_for "Student number:"
keys 1004 Enter
wait_for "Name or class"
keys "Alex Moor" Enter
wait_for "Student 1004 is registered."
wait_for "4 students, as in the file"
keys F10
wait_for "Which drive holds the course?"
keys Escape
wait_for "Kestrune Main Menu"
expect_run_state 2 "back at the main menu from the Reporter"

# The Preparer.
keys 4
wait_for "Kestrune Preparer"
wait_for "Which drive holds the lesson sources?"
keys Enter
wait_for "Which drive gets the lessons?"
keys Enter
wait_for "THEMOON.LES   changed"
wait_for "NIGHTSKY.LES  up to date"
keys Down Enter
wait_for "THEMOON.LES: prepared as B:THEMOON.CBT"
keys Enter
wait_for "THEMOON.LES   up to date"
keys F10
wait_for "Which drive holds the lesson sources?"
keys F10
wait_for "Kestrune Main Menu"
expect_run_state 2 "back at the main menu from the Preparer"

# The prepared lesson in KSPLAY, for the student just registered.
keys 1
wait_for "Presenter Program"
keys Enter
wait_for "NIGHTSKY   THEMOON"
keys Right Enter
wait_for "You have chosen THEMOON"
keys Enter
wait_for "student number:"
keys 1004 Enter
wait_for "The Moon, Revised Edition"
keys Enter
wait_for "What is it?"
keys quit Enter
wait_for "You are now leaving the lesson"
keys Enter
e2e_leave_front_end

e2e_finish
