#!/usr/bin/env bash
# Keys typed ahead of the continue prompt in a real terminal (tmux): after an answer, one key
# typed with it is thrown away and what the feedback said on row 25 stays beside the prompt; of
# two Enters typed with the answer, the second passes the prompt.
# Usage: typed_ahead.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
play=$(e2e_program ksplay)
compiler=$(e2e_program kslesson)

home="$work/machine"
e2e_machine "$home"
printf '"B:HURRY   .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"
cat >"$home/hurry.lesson" <<'EOF'
frame question
1|The capital of France?
16|paris
25|L99Q
29|Right: Paris.
gen
frame question
1|The capital of Italy?
16|rome
29|Right: Rome.
gen
frame text
1|The end of the questions.
eof
EOF
"$compiler" compile "$home/hurry.lesson" "$home/B/HURRY.CBT" >/dev/null

e2e_session lesson "cd '$home/A' && exec env KESTRUNE_HOME='$home' TERM=screen '$play'"
wait_for "The capital of France?"
keys -l paris
keys Enter Enter
wait_for -E "Oops!  Error in the music! +Press ◄──┘"
wait_for "Right: Paris."
keys Enter
wait_for "The capital of Italy?"
keys -l rome
keys Enter Enter Enter
wait_for "The end of the questions."
expect_absent "Right: Rome."

e2e_finish
