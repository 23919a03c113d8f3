#!/usr/bin/env bash
# A video frame in a real terminal (tmux) against the player simulator on a pseudo-terminal: the
# set-up tool's machine names COM1 in its folder, ks-player links its line there, and KSPLAY
# plays a segment from a question's feedback. The player's panel shows the search and the
# segment, the presenter's prompts stand on rows 21-22 until the segment ends (a pause and a
# resume on the way), and the bytes the player received are the presenter's sequences in the
# simulator's codes. (What the presenter takes while the segment plays is measured by
# bench/video_figures.sh.)
# Usage: video_disc.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
play=$(e2e_program ksplay)
compiler=$(e2e_program kslesson)
player=$(e2e_program ks-player)
e2e_wait_seconds=15

home="$work/machine"
e2e_machine "$home"
grep -qx "com1 = COM1" "$home/machine.conf" || fail "the set-up tool's machine.conf names no COM1"

cat >"$work/video.lesson" <<'LESSON'
frame question
1|Shall we watch the sky turn around the Pole Star?
16|yes
26|V:SKYTURN
29|That was the sky turning around the Pole Star.
gen
frame question
1|Once more, from the start?
16|yes
26|V:SKYTURN
29|Twice now.
gen
frame text
1|The end.
eof
LESSON
"$compiler" compile "$work/video.lesson" "$home/B/VIDEO.CBT" >/dev/null
# Six seconds of the disc, from frame 1200.
printf '* the sky turning\r\nM 1\r\nS 1200\r\nP 1380\r\nE\r\n' >"$home/B/SKYTURN.KSV"
printf '"B:VIDEO   .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n' >"$home/A/vars2"

e2e_session player "exec '$player' --home '$home' --log '$work/received'"
wait_for "linked at $home/COM1" player:0
[ -L "$home/COM1" ] || fail "ks-player made no link at COM1"

e2e_session lesson "cd '$home/A' && exec env KESTRUNE_HOME='$home' TERM=screen '$play'"
wait_for "Shall we watch the sky turn"
keys yes Enter

wait_for "play to frame 01380" player:0
wait_for "search to frame 01200" player:0
wait_for "PLAYING  to frame 01380" player:0
expect_row 21 " Press Space Bar to Start/Stop Video"
expect_row 22 " Press [R] to Repeat; [S] to Skip"

keys Space
wait_for "State   PAUSED" player:0
keys Space
wait_for "State   PLAYING" player:0
wait_for "end code 3 sent" player:0
wait_for "That was the sky turning"
expect_row 21 ""
expect_row 22 ""
wait_for "State   STILL" player:0
wait_for "Frame   01380" player:0

# Start-up, the string for S 1200 and P 1380, pause, resume: model 1 of the simulator's ks.vid
# sends the digits 0-9 for codes 1-10 and the letters A-R for codes 11-28.
expected=$(printf 'N98E\003MKKKK''KNOEFD''L0L1L2L0L0''GFD''L0L1L3L8L0''JFD''98PQQQKKMRH''KI''8H' | od -An -c)
got=$(od -An -c "$work/received")
[ "$got" = "$expected" ] || fail "the player received$got, not$expected"

# q ends the player and takes its link away.
tmx send-keys -t player:0 q
for _ in $(seq 50); do [ -e "$home/COM1" ] || [ -L "$home/COM1" ] || break; sleep 0.1; done
[ -L "$home/COM1" ] && fail "the link COM1 is still there after ks-player ended"

# A player started again on a new line: the next video frame opens the port again and plays,
# without a second start-up sequence; S skips the segment.
e2e_session player2 "exec '$player' --home '$home' --log '$work/received2'"
wait_for "linked at $home/COM1" player2:0
e2e_pane=lesson:0
keys Enter
wait_for "Once more, from the start?"
keys yes Enter
wait_for "PLAYING  to frame 01380" player2:0
expect_row 21 " Press Space Bar to Start/Stop Video"
keys s
wait_for "Twice now."
expect_row 21 ""
expected=$(printf 'KNOEFD''L0L1L2L0L0''GFD''L0L1L3L8L0''JFD''98PQQQKKMRH''KI' | od -An -c)
got=$(od -An -c "$work/received2")
[ "$got" = "$expected" ] || fail "the second player received$got, not$expected"

e2e_finish
