#!/usr/bin/env bash
# A monitor that goes away while a program has its windows (here killed outright, as a crash
# would end it): a program started from a terminal goes on there, with the screen it had in the
# windows, and takes its keys from the terminal; a program with no terminal ends at once with a
# message that says why, and leaves the run state 0 for a fresh start. Skipped where Xvfb or
# xdotool is missing.
# Usage: window_monitor_gone.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
e2e_desktop
e2e_program ksmenu >/dev/null
e2e_program ks-monitor >/dev/null
reader=$(e2e_program e2e-window-text)

home=$work/machine
e2e_machine "$home" "$build/courses"
echo "screen = window" >>"$home/machine.conf"

monitor_of() { pgrep -n -f "ks-monitor --home $home" || true; }
# Waits for the monochrome window to show the text, then kills its monitor.
kill_monitor_at() {
  local window="" monitor
  for _ in $(seq 100); do
    window=$(xdotool search --name "^Monochrome display$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && xwd -silent -id "$window" 2>/dev/null | "$reader" | grep -qF -- "$1" && break
    window=""
    sleep 0.1
  done
  [ -n "$window" ] || { fail "the window never showed '$1'"; return; }
  monitor=$(monitor_of)
  [ -n "$monitor" ] || { fail "no monitor runs"; return; }
  kill -KILL "$monitor"
}

# From a terminal: KSMENU goes on in it.
printf -v q_menu %q "$home/A/KSMENU.EXE"
e2e_session road "cd $(printf %q "$home") && env DISPLAY=$DISPLAY KESTRUNE_HOME=$(printf %q "$home") TERM=screen $q_menu; echo menu-status=\$?; sleep 30"
kill_monitor_at "Version 2.00"
wait_for "Version 2.00"
keys Enter
wait_for "Kestrune Main Menu"
keys F9
wait_for "Version 2.00"
keys F9
wait_for "menu-status=0"

# Without a terminal: KSMENU ends with the reason, and the next start is a fresh one.
rm -f "$home/monitor.socket"
(
  cd "$home"
  status=0
  KESTRUNE_HOME="$home" "$home/A/KSMENU.EXE" </dev/null >"$work/menu.out" 2>"$work/menu.err" || status=$?
  echo "$status" >"$work/menu.status"
) &
kill_monitor_at "Version 2.00"
for _ in $(seq 100); do [ -e "$work/menu.status" ] && break; sleep 0.1; done
status=$(cat "$work/menu.status" 2>/dev/null || echo "none: it still runs")
[ "$status" != 0 ] && [ "$status" != "none: it still runs" ] || fail "KSMENU without its monitor and a terminal ended with $status"
grep -qF "the monitor went away, and there is no terminal to go on in" "$work/menu.err" ||
  fail "KSMENU did not say why it ended: '$(cat "$work/menu.err")'"
expect_run_state 0 "after KSMENU ended without its monitor"
e2e_finish
