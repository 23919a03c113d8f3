#!/usr/bin/env bash
# Every key that machine.conf's reader takes has its row in the manual's machine folder page.
set -u
source=$1
page="$source/docs/manual/machine-folder.md"
failed=0
keys=$(grep -oE '^ *\{"[a-z0-9_]+",' "$source/platform/machine/machine_config.cpp" | grep -oE '[a-z0-9_]+')
[ -n "$keys" ] || { echo "no keys found in machine_config.cpp"; exit 1; }
for key in $keys; do
  grep -q "^| \`$key\` |" "$page" || { echo "machine-folder.md: no row for $key"; failed=1; }
done
grep -q '^| `drive.X` |' "$page" || { echo "machine-folder.md: no row for drive.X"; failed=1; }
exit $failed
