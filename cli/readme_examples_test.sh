#!/usr/bin/env bash
# Runs the README's examples of dun as written, in order, in an empty
# folder: each line must succeed. The examples are the indented block
# that holds a line starting with "dun ".
# Usage: readme_examples_test.sh DUN README
set -uo pipefail
dun=$(readlink -f "$1")
readme=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/home" "$work/run"
ln -s "$dun" "$work/bin/dun"

examples=$(awk '
  /^    / { block = block substr($0, 5) "\n"; if ($0 ~ /^    dun /) has_dun = 1; next }
  { if (has_dun) { printf "%s", block; done = 1; exit } block = ""; has_dun = 0 }
  END { if (has_dun && !done) printf "%s", block }' "$readme")
[ -n "$examples" ] || { echo "no dun examples in $readme"; exit 1; }

cd "$work/run"
export PATH=$work/bin:$PATH HOME=$work/home
while IFS= read -r line; do
  [ -n "$line" ] || continue
  echo "\$ $line"
  bash -c "$line" </dev/null || { echo "README example failed (status $?): $line"; exit 1; }
done <<<"$examples"
echo "every README example of dun ran"
