#!/usr/bin/env bash
# The road of a lesson in desktop windows (screen = window) under Xvfb: KSMENU in the monitor's
# windows, THEMOON in KSPLAY, and KSMENU again, with keys typed into the monochrome window by
# xdotool. The windows' text is read back from screenshots of them. Before and after each
# hand-over the script takes a screenshot and checks that the windows are the same windows at
# the same places: nothing closed, reopened or moved. The monitor ends by itself once KSMENU
# has ended. Skipped where Xvfb or xdotool is missing.
# Usage: window_road.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
e2e_desktop
menu=$(e2e_program ksmenu)
e2e_program ksplay >/dev/null
e2e_program ks-monitor >/dev/null
reader=$(e2e_program e2e-window-text)
e2e_wait_seconds=15
shots="$build/e2e-window-shots"
rm -rf "$shots"
mkdir -p "$shots"


home=$work/machine
e2e_machine "$home" "$build/courses"
echo "screen = window" >>"$home/machine.conf"

(cd "$home" && KESTRUNE_HOME="$home" "$home/A/KSMENU.EXE" </dev/null >"$work/menu.out" 2>&1; echo "$?" >"$work/menu.status") &

mono=$(xdotool search --sync --name "^Monochrome display$" | head -1)
colour=$(xdotool search --sync --name "^Colour display$" | head -1)
place() { xdotool getwindowgeometry "$1" | tr -s ' \n' ' '; }
mono_place=$(place "$mono")
colour_place=$(place "$colour")
[ "${mono_place#*Position: }" != "${colour_place#*Position: }" ] || fail "the two windows stand at one place"

window_text() { xwd -silent -id "$mono" | "$reader"; }
wait_window() {
  for _ in $(seq $((e2e_wait_seconds * 5))); do
    window_text | grep -qF -- "$1" && return 0
    sleep 0.2
  done
  fail "never saw '$1' in the monochrome window; it showed:"
  window_text | grep -v '^ *$' >&2
}
type_keys() { xdotool key --window "$mono" "$@"; }
shot() { xwd -silent -id "$mono" >"$shots/$1-mono.xwd"; xwd -silent -id "$colour" >"$shots/$1-colour.xwd"; }
same_windows() {
  [ "$(xdotool search --name "^Monochrome display$" | head -1)" = "$mono" ] || fail "the monochrome window is another one $1"
  [ "$(xdotool search --name "^Colour display$" | head -1)" = "$colour" ] || fail "the colour window is another one $1"
  [ "$(place "$mono")" = "$mono_place" ] || fail "the monochrome window moved $1: $(place "$mono")"
  [ "$(place "$colour")" = "$colour_place" ] || fail "the colour window moved $1: $(place "$colour")"
}

wait_window "Version 2.00"
type_keys Return
wait_window "Kestrune Main Menu"
type_keys 1
wait_window "Presenter Program"
type_keys Return
wait_window "NIGHTSKY   THEMOON"
type_keys Right Return
wait_window "You have chosen THEMOON"
type_keys Return
wait_window "student number:"
type_keys 1 0 0 3
shot before-ksplay
type_keys Return

# KSPLAY in the same windows.
wait_window "The Moon and Its Phases"
shot after-ksplay
same_windows "when KSMENU started KSPLAY"
cmp -s "$shots/before-ksplay-mono.xwd" "$shots/after-ksplay-mono.xwd" && fail "the window did not change to KSPLAY's frame"
type_keys Return
wait_window "What is it?"
type_keys w a x i n g Return
wait_window "Right: a waxing moon."
type_keys Return
wait_window "True or false?"
type_keys y e s Return
wait_window "True. At full moon"
type_keys Return
wait_window "Good night!"
type_keys Return
wait_window "Score =  100  %"
shot before-ksmenu
type_keys Return

# KSMENU again, at the title screen.
wait_window "Presenter Program"
shot after-ksmenu
same_windows "when KSPLAY started KSMENU"
expect_run_state 2 "at the title screen"

# F9 three times ends KSMENU; the monitor ends soon after with its windows.
type_keys F9
wait_window "Kestrune Main Menu"
type_keys F9
wait_window "Version 2.00"
type_keys F9
for _ in $(seq 100); do [ -e "$work/menu.status" ] && break; sleep 0.1; done
[ "$(cat "$work/menu.status" 2>/dev/null)" = 0 ] || fail "KSMENU ended with '$(cat "$work/menu.status" 2>/dev/null)': $(cat "$work/menu.out")"
for _ in $(seq 150); do xdotool search --name "^Monochrome display$" >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --name "^Monochrome display$" >/dev/null 2>&1 && fail "the monitor's windows stayed up with no program"
[ -e "$home/monitor.socket" ] && fail "the monitor left its socket"
e2e_finish
