#!/usr/bin/env bash
# Every link of the README and the manual to a file of the tree leads to a file that is there.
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
exit $failed
