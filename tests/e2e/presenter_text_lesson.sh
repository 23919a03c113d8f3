#!/usr/bin/env bash
# The presenter in a real terminal (tmux): a compiled text lesson shown frame by frame with the
# continue prompt, a wrong key refused, paging back and forward, the summary and the front end
# started at the end with run state 3; a missing lesson asked for; an unusable lesson stopped
# with run state 0.
# The terminal is given back each time.
# Usage: presenter_text_lesson.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=${1:?build folder}
if ! command -v tmux >/dev/null 2>&1; then
  echo "presenter_text_lesson: tmux is not installed; skipped"
  exit 0
fi
program() {
  for candidate in "$build/$1" "$build/programs/$1"; do
    if [ -x "$candidate" ]; then
      echo "$(cd "$(dirname "$candidate")" && pwd)/$1"
      return 0
    fi
  done
  echo "presenter_text_lesson: $1 is not built in $build" >&2
  exit 1
}
ksplay=$(program ksplay)
kslesson=$(program kslesson)

home=$(mktemp -d)
socket="ks-presenter-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/A" "$home/B"
echo "audio = none" >"$home/machine.conf"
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

failures=0
screen() { tmx capture-pane -p -t demo:0; }
wait_for() {
  local text=$1
  for _ in $(seq 100); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "FAIL: never saw '$text'; the screen was:" >&2
  screen | grep -v "^$" >&2
  failures=$((failures + 1))
  return 0
}
run_state() { od -An -tu1 -j240 -N1 "$home/bios" | tr -d ' '; }
expect_run_state() {
  local state
  state=$(run_state)
  if [ "$state" != "$1" ]; then
    echo "FAIL: run state $state, not $1" >&2
    failures=$((failures + 1))
  fi
}
start_presenter() {
  tmx send-keys -t demo:0 "clear; \"$ksplay\"" Enter
}
expect_terminal_given_back() {
  tmx send-keys -t demo:0 "clear; stty -a | tr ' ' '\n' | grep -xE -- '-?(icanon|echo)' | tr '\n' ' '; echo" Enter
  wait_for "icanon echo"
}

tmx new-session -d -s demo -x 80 -y 25 "env -i HOME=\"$HOME\" PATH=\"$PATH\" TERM=screen KESTRUNE_HOME=\"$home\" PS1='status=\$? \$ ' bash --norc --noprofile"
wait_for 'status=0 $'

# Frames from the text margin (column 21 on the monochrome display), the prompt at column 68.
start_presenter
wait_for "                       A Short Tour of the Sky"
wait_for "                    Last row of the first frame"
wait_for "                                                                   Press ◄──┘"
tmx send-keys -t demo:0 x
wait_for " Oops! Wrong key."
tmx send-keys -t demo:0 Enter
wait_for "The Moon has no light of its own."
tmx send-keys -t demo:0 PPage
wait_for "Planets shine ☼ steadily."
tmx send-keys -t demo:0 Enter
wait_for "PgUp, PgDn, Home, or End"
tmx send-keys -t demo:0 End
wait_for "The Moon has no light of its own."
tmx send-keys -t demo:0 Enter
wait_for "The end of the tour."
tmx send-keys -t demo:0 Enter
wait_for "You are now leaving the lesson"
tmx send-keys -t demo:0 Enter
wait_for "front end started"
wait_for 'status=0 $'
expect_run_state 3
expect_terminal_given_back

# A lesson that is not on drive B: the prompt names it; Esc returns to the front end.
mv "$home/B/TOUR.CBT" "$home/TOUR.CBT"
start_presenter
wait_for "Lesson file for the lesson"
wait_for "is in drive B, then press ◄──┘ ."
tmx send-keys -t demo:0 Escape
wait_for "front end started"
mv "$home/TOUR.CBT" "$home/B/TOUR.CBT"

# A lesson with a record the format does not know stops with the instructor message.
printf 'frame text\n1|ok\ngen\nraw mc xyzzy\neof\n' >"$home/bad.lesson"
"$kslesson" compile "$home/bad.lesson" "$home/B/TOUR.CBT" >/dev/null 2>&1
start_presenter
wait_for "contains unusable information."
tmx send-keys -t demo:0 Enter
wait_for 'status=1 $'
expect_run_state 0
expect_terminal_given_back

if [ "$failures" -ne 0 ]; then
  echo "presenter_text_lesson: $failures failures" >&2
  exit 1
fi
echo "presenter_text_lesson: all passed"
