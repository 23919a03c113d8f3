#!/usr/bin/env bash
# Every link of the README and the manual to a file of the tree leads to a file that is there,
# and the manual pages' SEE ALSO names pages that are there.
set -u
source=$1
failed=0
for page in "$source/README.md" "$source"/docs/manual/*.md; do
  folder=$(dirname "$page")
  while IFS= read -r target; do
    target=${target%%#*}
    [ -z "$target" ] && continue
    [ -e "$folder/$target" ] || { echo "${page#$source/}: no $target"; failed=1; }
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/' | grep -v '^[a-z]*:')
done
# Every page a manual page's SEE ALSO names is there, and KSMENU's names each program it starts.
for page in "$source"/docs/man/*.1.md; do
  named=$(sed -n '/^# SEE ALSO/,$p' "$page" | grep -o '\*\*[a-z-]*\*\*(1)' | sed 's/\*\*\(.*\)\*\*(1)/\1/')
  for name in $named; do
    [ -e "$source/docs/man/$name.1.md" ] || { echo "${page#$source/}: SEE ALSO names $name(1), which has no page"; failed=1; }
  done
  if [ "$(basename "$page")" = ksmenu.1.md ]; then
    for started in ksplay ksrep ksauth ksprep; do
      grep -qx "$started" <<<"$named" || { echo "${page#$source/}: SEE ALSO lacks $started(1)"; failed=1; }
    done
  fi
done
exit $failed
