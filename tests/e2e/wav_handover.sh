#!/usr/bin/env bash
# The WAV recording of a machine session in a real terminal (tmux): KSMENU's music-switch tunes,
# the lesson's feedback tunes in KSPLAY, and KSMENU's tune again after the hand-over back all
# land in one file, in that order, its header right each time. Once KSMENU has ended for good,
# the next start begins a new recording.
# Usage: wav_handover.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
e2e_program ksmenu >/dev/null
e2e_program ksplay >/dev/null
[ -e "$build/courses/THEMOON.CBT" ] || { echo "wav_handover: the sample course is not built in $build" >&2; exit 1; }
e2e_wait_seconds=15

home=$work/machine
wav=$work/session.wav
e2e_machine "$home" "$build/courses"
echo "audio = wav:$wav" >>"$home/machine.conf"

# The notes of a recording, as note numbers of the music language (O2 A, 440 Hz, is 33): each
# stretch of sound between silences, its frequency from the square wave's sign changes. The
# header's sizes must match the file.
notes() {
  python3 - "$wav" <<'PY'
import math, struct, sys
data = open(sys.argv[1], "rb").read()
if data[:4] != b"RIFF" or data[8:16] != b"WAVEfmt " or data[36:40] != b"data":
    sys.exit("not a WAV file")
riff, = struct.unpack_from("<I", data, 4)
size, = struct.unpack_from("<I", data, 40)
if riff != len(data) - 8 or size != len(data) - 44:
    sys.exit("header sizes %d and %d for a file of %d bytes" % (riff, size, len(data)))
samples = struct.unpack_from("<%dh" % (size // 2), data, 44)
notes, run = [], []
def close():
    if len(run) >= 220:  # 10 ms and more
        changes = sum(1 for a, b in zip(run, run[1:]) if (a > 0) != (b > 0))
        frequency = changes / 2 / (len(run) / 22050)
        notes.append(str(round(12 * math.log2(frequency / 440)) + 33))
    run.clear()
for s in samples:
    if s == 0:
        close()
    else:
        run.append(s)
close()
print(" ".join(notes))
PY
}

# Waits until the recording holds exactly these notes, as wait_for waits for a text.
expect_notes() {
  local got=""
  for _ in $(seq $((e2e_wait_seconds * 10))); do
    got=$(notes 2>&1 || true)
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the recording holds the notes '$got', not '$1' ($2)"
}

switch="48 43 43 45 43"  # o4c8 o3g16 g16 a8 g16
e2e_shell wav "$home" '$ '
wait_for '$'
keys "clear; cd \"$home\" && A/KSMENU.EXE; echo menu-status=\$?" Enter
wait_for "Version 2.00"
keys Enter
wait_for "Kestrune Main Menu"
keys 1
wait_for "Presenter Program"
# The music switch: off (one tune), then on again (that tune and a second).
keys F4
expect_notes "$switch" "music switched off"
keys F4
expect_notes "$switch $switch 47 48" "music switched on again"
keys Enter
wait_for "NIGHTSKY   THEMOON"
keys Right Enter
wait_for "You have chosen THEMOON"
keys Enter
wait_for "student number:"
keys 1003 Enter

# KSPLAY: both answers right, each with its tune.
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
wait_for "Score =  100  %"
keys Enter

# KSMENU again: the music switch once more, then the end.
wait_for "Presenter Program"
keys F4
expect_notes "$switch $switch 47 48 48 52 55 60 52 55 60 $switch" "after the lesson and the hand-over back"

e2e_leave_front_end

# Started afresh: a new recording.
keys "clear; A/KSMENU.EXE; echo menu-status=\$?" Enter
wait_for "Version 2.00"
keys Enter
wait_for "Kestrune Main Menu"
keys 1
wait_for "Presenter Program"
keys F4
expect_notes "$switch" "in the new session"
e2e_leave_front_end

e2e_finish
