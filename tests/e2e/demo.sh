#!/usr/bin/env bash
# A demo in a real terminal (tmux): an instructor prepares one of a small lesson and finishes it
# looping; it runs a round by itself with its banner, a key stops it, Enter lets it go on, and Esc
# starts the presenter over without it. The lesson then ends as usual with run state 3.
# Usage: demo.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
ksplay=$(e2e_program ksplay)
kslesson=$(e2e_program kslesson)

home=$work
e2e_bare_machine "$home"
printf '"B:CATS    .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"
seq -s, 1 56 >"$home/A/ks.vid"
printf '#!/bin/sh\necho "front end started"\n' >"$home/A/KSMENU.EXE"
chmod +x "$home/A/KSMENU.EXE"
cat >"$home/cats.lesson" <<'EOF'
frame text
  2|Welcome to the cats
gen
frame question
  2|Which animal says meow?
 16|cat
 29|Right, a cat.
 51|No.
gen
frame question
  2|Which animal barks?
 16|dog
 29|Right, a dog.
 51|No.
gen
frame text
  2|That is all about cats
gen
eof
EOF
"$kslesson" compile "$home/cats.lesson" "$home/B/CATS.CBT" >/dev/null

# Every prompt of the demo control plays its tune before it reads a key, and drops what was typed
# during the tune: the key is typed again, half a second apart (a tune's length, so that one typed
# once more after it was taken falls into the next prompt's tune), until the prompt goes.
menu_key() {
  wait_for "$1"
  for _ in $(seq 20); do
    keys "$2"
    for _ in 1 2 3 4 5; do
      screen | grep -qF -- "$1" || return 0
      sleep 0.1
    done
  done
  fail "the prompt '$1' never took $2"
}

e2e_shell demo "$home" 'status=$? $ '
wait_for 'status=0 $'
keys "clear; \"$ksplay\"" Enter

# To the demo control from the first question; prepare on drive B.
wait_for "Welcome to the cats"
keys Enter
wait_for "Which animal says meow?"
keys "goto demo" Enter
menu_key "Press R to Run, P to Prepare, or Esc" P
menu_key "Choose A or B Drive for Demo File" B

# The lesson starts again, recording: Esc cannot be recorded and is refused.
wait_for "Welcome to the cats"
keys Escape
wait_for "Not a valid key in preparing DEMO"
wait_gone "Not a valid key in preparing DEMO"
keys Enter
wait_for "Which animal says meow?"
keys "cat" Enter
wait_for "Right, a cat."
keys Enter
wait_for "Which animal barks?"
keys "goto demo" Enter
menu_key "Press to Finish: N-Normal, L-Loop" L

# It plays at once, from the first frame, and types cat by itself.
wait_for "* DEMO *"
# The file was closed before it plays: four entries, each on its line: the keys, the time mark
# (128) and the seconds, and the closing 1Ah.
lines=$(LC_ALL=C cat -v "$home/B/CATS.DMO" | tr -d '\r' | tr '\n' '|')
[[ "$lines" =~ ^M-\^@\ [0-9]+\^M\|catM-\^@\ [0-9]+\^M\|M-\^@\ [0-9]+\^M\|goto\ cycleM-\^@\ 0\^M\|\^Z$ ]] ||
  fail "the demo file holds '$lines'"
wait_for "Right, a cat."
# goto cycle at the second question starts the round again.
e2e_wait_seconds=20
wait_for "goto cycle"
wait_for "Welcome to the cats"
wait_for "Right, a cat."

# A key stops the show; Enter lets it go on; Esc starts KSPLAY over without the demo.
keys x
wait_for "Press ◄──┘ to continue, Esc to quit"
keys Enter
wait_for "Welcome to the cats"
keys x
wait_for "Press ◄──┘ to continue, Esc to quit"
keys Escape
wait_for "Welcome to the cats"
wait_for "                                                                   Press ◄──┘"
expect_absent "* DEMO *"

# The student's own keys again, to the end of the lesson: the demo types nothing any more (it
# would answer cat at the question).
keys Enter
wait_for "Which animal says meow?"
keys "goto end" Enter
wait_for "You are now leaving the lesson"
expect_absent "Right, a cat."
keys Enter
wait_for "front end started"
wait_for 'status=0 $'
expect_run_state 3 "after the lesson"
expect_terminal_given_back

e2e_finish
