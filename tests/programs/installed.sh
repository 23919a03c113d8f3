#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `make install PREFIX=...` does, and runs the
# installed programs from there: ks-setup with no options makes the sample machine from the
# installed course and links the installed programs; ksmenu answers --version and --help; every
# manual page shows with man -l.
set -euo pipefail
build=$1
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
prefix=$place/prefix
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
fail() { echo "$*" >&2; exit 1; }

export KESTRUNE_HOME=$place/machine
"$prefix/bin/ks-setup" >"$place/setup.out"
grep -q "Machine folder $KESTRUNE_HOME made" "$place/setup.out" || fail "ks-setup said: $(cat "$place/setup.out")"
for program in ksmenu ksplay ksrep ksauth ksprep; do
  link=$KESTRUNE_HOME/A/$(tr a-z A-Z <<<"$program").EXE
  [ "$(readlink "$link")" = "$prefix/bin/$program" ] || fail "$link leads to $(readlink "$link"), not $prefix/bin/$program"
done
cmp "$prefix/share/kestrune/courses/NIGHTSKY.CBT" "$KESTRUNE_HOME/B/NIGHTSKY.CBT" || fail "drive B is not the installed course"
cmp "$prefix/share/kestrune/courses/SKYCLASS" "$KESTRUNE_HOME/B/SKYCLASS" || fail "drive B has no record file"

[ "$("$prefix/bin/ksmenu" --version </dev/null)" = "ksmenu (Kestrune) $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] \
  || fail "installed ksmenu --version: $("$prefix/bin/ksmenu" --version)"
help=$("$prefix/bin/ksmenu" --help </dev/null)
grep -qF "Machine folder: $KESTRUNE_HOME (from KESTRUNE_HOME)" <<<"$help" || fail "ksmenu --help: $help"
grep -qF "Manual: $prefix/share/doc/kestrune/manual/README.md" <<<"$help" || fail "ksmenu --help names another manual: $help"
[ -f "$prefix/share/doc/kestrune/manual/errors.md" ] || fail "no error list installed"

for page in "$prefix"/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  shown=$(MANWIDTH=80 man -l "$page" 2>"$place/man.err")
  [ ! -s "$place/man.err" ] || fail "man -l $page: $(cat "$place/man.err")"
  grep -q "^NAME" <<<"$shown" && grep -Eq "^ +$name +- " <<<"$shown" || fail "man -l $page shows: $shown"
  [ -x "$prefix/bin/$name" ] || fail "a manual page for $name, which is not installed"
done
for program in ksmenu ksplay ksrep ksprep ksauth kslesson ks-setup ks-roster ks-picture ks-player ks-monitor ks-record-demo; do
  [ -x "$build/$program" ] || continue
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed"
  [ -f "$prefix/share/man/man1/$program.1.gz" ] || fail "$program has no manual page"
done
