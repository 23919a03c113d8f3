#!/usr/bin/env bash
# The Author from KSMENU's main menu in a real terminal (tmux), on the sample machine: choice 3,
# a new two-frame lesson written on the screen (a text frame and a question with its right
# answer given in the form), prepared, tried from its first frame, and back at the menu; then the lesson runs in KSPLAY from
# the lesson chooser and takes the answer.
# Usage: author.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
e2e_program ksmenu >/dev/null
for program in ksplay ksauth; do e2e_program "$program" >/dev/null; done

home=$work/machine
e2e_machine "$home" "$build/courses"

e2e_shell author "$home" '$ '
wait_for '$'
keys "clear; cd \"$home\" && A/KSMENU.EXE; echo menu-status=\$?" Enter
wait_for "Version 2.00"
keys Enter
wait_for "Kestrune Main Menu"

keys 3
wait_for "Kestrune Author"
wait_for "Which drive holds the course?"
keys Enter
wait_for "F9 makes a new lesson."
keys F9
wait_for "Its name"
keys mine Enter
wait_for "Its width"
keys 8
wait_for "Its student record file"
keys Enter
wait_for "Author: MINE (changed)"

# Frame 1, a text frame: typed where the presenter shows it.
keys Enter
wait_for "F10Done"
keys "Welcome to my lesson."
wait_for "Welcome to my lesson."
# A character from the picker: the first of the single box lines, the straight one.
keys Space F6
wait_for "Box lines, single"
keys Down Enter
wait_for "Welcome to my lesson. ─"
keys F10
wait_for "Welcome to my lesson."
# Frame 2, a question: its screen row, then the right answer in the form.
keys F1
wait_for "New frame: T text"
keys q
wait_for "question"
keys Enter
wait_for "F10Done"
keys "Which planet is red?"
keys F10
wait_for "Which planet is red?"
keys F9
wait_for "Frame 2, question: its form"
keys Enter
wait_for "Right answer 1 (line 16)"
keys mars Enter
wait_for "mars"
keys F10
wait_for "F8Prepare"
keys F8
wait_for "Prepared as B:MINE.CBT, 2 frames"
keys Enter
wait_for "Author: MINE"
# Tried from its first frame in the presenter, and back in the Author.
keys Up t
# The list shows the frame's first line too: the try is on the screen once its prompt is.
wait_for "Press"
wait_for "Welcome to my lesson."
keys Enter
wait_for "Which planet is red?"
keys mars Enter
wait_for "Press"
keys Enter
wait_for "Score =  100  %"
keys Enter
# Back in the editor at the frame tried from.
wait_for "F10Done"
wait_for "Welcome to my lesson."
keys F10
wait_for "Author: MINE"
expect_absent '$TRY'
keys F10
wait_for "Which drive holds the course?"
keys Escape
wait_for "Kestrune Main Menu"
expect_run_state 2 "back at the main menu from the Author"
[ -f "$home/B/MINE.LES" ] || fail "the source was not saved"

# The new lesson in KSPLAY.
keys 1
wait_for "Presenter Program"
keys Enter
wait_for "MINE"
keys Enter
wait_for "You have chosen MINE"
keys Enter
wait_for "Welcome to my lesson."
keys Enter
wait_for "Which planet is red?"
keys Mars Enter
wait_for "Press"
keys Enter
wait_for "You are now leaving the lesson"
wait_for "Score =  100  %"
keys Enter
e2e_leave_front_end

e2e_finish
