#!/usr/bin/env bash
# The whole road of a lesson in a real terminal (tmux), on the sample machine the set-up tool
# makes: KSMENU's opening screen, the main menu, the presenter title screen, the lesson chooser,
# the registration of student 1003 for THEMOON, the lesson answered in KSPLAY, its summary, and
# KSMENU again at the title screen, started with run state 3 and showing with run state 2; the
# student's record holds the lesson. Then F9 from the title, the main menu and the opening screen
# ends the program with run state 0.
# Usage: whole_road.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=${1:?build folder}
if ! command -v tmux >/dev/null 2>&1; then
  echo "whole_road: tmux is not installed; skipped"
  exit 0
fi
build=$(cd "$build" && pwd)
for needed in ksmenu ksplay ks-setup courses/THEMOON.CBT courses/SKYCLASS; do
  [ -e "$build/$needed" ] || { echo "whole_road: $needed is not built in $build" >&2; exit 1; }
done

work=$(mktemp -d)
socket="ks-whole-road-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
screen() { tmx capture-pane -p -t road:0; }
# Waits (up to fifteen seconds: the tunes of the feedback play in real time) for the text.
wait_for() {
  local text=$1
  for _ in $(seq 150); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "never saw '$text'; the screen was:"
  screen | grep -v "^$" >&2
}
keys() { tmx send-keys -t road:0 "$@"; }
run_state() { od -An -tu1 -j 240 -N1 "$home/bios" | tr -d ' '; }

home=$work/machine
"$build/ks-setup" --home "$home" --bin "$build" --courses "$build/courses" >/dev/null
echo "audio = none" >>"$home/machine.conf"
# KSMENU as the presenter starts it, with the run state it finds noted down first.
rm "$home/A/KSMENU.EXE"
cat >"$home/A/KSMENU.EXE" <<EOF
#!/bin/sh
od -An -tu1 -j 240 -N1 "$home/bios" 2>/dev/null | tr -d ' ' >>"$work/run-states" || true
exec "$build/ksmenu"
EOF
chmod +x "$home/A/KSMENU.EXE"

tmx new-session -d -s road -x 80 -y 25 "env -i HOME=\"$HOME\" PATH=\"$PATH\" TERM=screen KESTRUNE_HOME=\"$home\" PS1='$ ' bash --norc --noprofile"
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
[ "$(run_state)" = 2 ] || fail "run state $(run_state) at the title screen, not 2"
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
keys F9
wait_for "Kestrune Main Menu"
keys F9
wait_for "Version 2.00"
keys F9
wait_for "menu-status=0"
[ "$(run_state)" = 0 ] || fail "run state $(run_state) after the end, not 0"

if [ "$failures" -ne 0 ]; then
  echo "whole_road: $failures failures" >&2
  exit 1
fi
echo "whole_road: passed"
