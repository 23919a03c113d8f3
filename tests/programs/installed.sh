#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `make install PREFIX=...` does, and runs the
# installed programs from there: ks-setup with no options makes the sample machine from the
# installed course and links the installed programs; ksmenu answers --version and --help; every
# manual page shows with man -l; the installed page's files serve the classroom with --page-dir
# as the built-in ones do; the web classroom's service unit starts the installed ks-web and loads.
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

# The installed page's files, served with --page-dir, are the page ks-web has built in.
classroom=$place/classroom
printf 'owls-at-midnight\n' >"$place/pass"
"$prefix/bin/ks-setup" --classroom "$classroom" --passphrase-file "$place/pass" >/dev/null
serve() {
  # --allow-root: the tests run as root on CI and on the build machines.
  exec {web}< <(exec "$prefix/bin/ks-web" --classroom "$classroom" --listen 127.0.0.1:0 --allow-root "$@" 2>/dev/null)
  served=$!
  read -r -t 20 line <&"$web" || fail "ks-web $* did not start"
  port=$(sed -n 's|.*http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' <<<"$line")
}
# Every file built into ks-web, by the names the build gave them.
names=$(grep -o '{"[^"]*"' "$build/generated/page_files_data.cpp" | cut -c3- | tr -d '"' | sort)
fetch_all() {
  for file in / $names; do
    printf '%s ' "$file"
    { curl -sf "http://127.0.0.1:$port/${file#/}" || echo "not served"; } | md5sum
  done
}
serve
fetch_all >"$place/built-in"
kill "$served"
serve --page-dir "$prefix/share/kestrune/web"
fetch_all >"$place/installed"
kill "$served"
grep -q '^index.html ' "$place/built-in" || fail "no index.html among the page files built in"
cmp -s "$place/built-in" "$place/installed" || fail "the installed page's files are not the built-in ones: $(diff "$place/built-in" "$place/installed")"

# The service: the installed ks-web on a classroom of /var/lib/kestrune, a unit systemd loads.
unit=$prefix/lib/systemd/system/ks-web@.service
grep -qxF "ExecStart=$prefix/bin/ks-web --classroom /var/lib/kestrune/classrooms/%i \$KS_WEB_OPTIONS" "$unit" \
  || fail "$unit starts $(grep '^ExecStart=' "$unit")"
# A setting systemd cannot parse is only warned of: any word from it is a fault.
MANPATH=$prefix/share/man systemd-analyze verify "$unit" >"$place/verify.out" 2>&1 && [ ! -s "$place/verify.out" ] \
  || fail "systemd-analyze verify $unit: $(cat "$place/verify.out")"
