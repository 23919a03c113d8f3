#!/usr/bin/env bash
# Every program answers --help and --version without a terminal (standard input from /dev/null,
# output to files), and refuses an option it does not know on standard error with status 2.
set -u
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
for program in ksmenu ksplay ksrep ksprep ksauth kslesson ks-setup ks-picture ks-roster ks-player ks-console-demo ks-monitor ks-record-demo ks-web; do
  binary="$build/$program"
  [ -x "$binary" ] || continue
  for option in --help --version; do
    "$binary" "$option" </dev/null >"$out/stdout" 2>"$out/stderr"
    status=$?
    if [ $status -ne 0 ] || [ ! -s "$out/stdout" ] || [ -s "$out/stderr" ]; then
      echo "$program $option: status $status, stdout/stderr:"; cat "$out/stdout" "$out/stderr"; failed=1
    fi
  done
  grep -q "^$program (Kestrune) " "$out/stdout" || { echo "$program --version says: $(cat "$out/stdout")"; failed=1; }
  "$binary" --help </dev/null 2>/dev/null | head -n 1 | grep -Eq "^usage: $program( |$)" ||
    { echo "$program --help does not begin with its usage line: $("$binary" --help </dev/null 2>&1 | head -n 1)"; failed=1; }
  "$binary" --no-such-option </dev/null >"$out/stdout" 2>"$out/stderr"
  status=$?
  if [ $status -ne 2 ] || [ -s "$out/stdout" ] || ! grep -q "no-such-option" "$out/stderr"; then
    echo "$program --no-such-option: status $status, stdout/stderr:"; cat "$out/stdout" "$out/stderr"; failed=1
  fi
done
# The front end without a machine folder says so before it looks for a terminal.
KESTRUNE_HOME="$out/no-machine" "$build/ksmenu" </dev/null >"$out/stdout" 2>"$out/stderr"
status=$?
if [ $status -ne 1 ] || [ -s "$out/stdout" ] || ! grep -q "no machine folder at $out/no-machine" "$out/stderr" \
   || ! grep -q "^    ks-setup$" "$out/stderr"; then
  echo "ksmenu without a machine folder: status $status, stdout/stderr:"; cat "$out/stdout" "$out/stderr"; failed=1
fi
exit $failed
