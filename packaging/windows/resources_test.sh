#!/usr/bin/env bash
# The Windows programs carry a manifest (resource type 24) and version
# information (type 16) with what Windows reads from them.
# Usage: resources_test.sh VERSION DUNRA_EXE DUN_EXE
set -euo pipefail
version=$1
fail() { echo "FAIL: $*"; exit 1; }

# Resource types of the file's top directory, as decimal numbers.
resource_types() {
  x86_64-w64-mingw32-objdump -p "$1" |
    sed -n '/The .rsrc Resource Directory/,$p' |
    sed -n 's/^0[0-9a-f]*   Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' |
    while read -r hex; do echo $((16#$hex)); done
}

check() {
  local exe=$1 name=$2 description=$3
  shift 3
  local types
  types=$(resource_types "$exe" | tr '\n' ' ')
  [[ " $types" == *" 16 "* ]] || fail "$name: no version information (types: $types)"
  [[ " $types" == *" 24 "* ]] || fail "$name: no manifest (types: $types)"
  local text wide
  text=$(strings -a "$exe")
  wide=$(strings -a -el "$exe")
  for wanted in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' "$@"; do
    grep -qF -- "$wanted" <<<"$text" || fail "$name: the manifest lacks $wanted"
  done
  for pair in "ProductName=Dunra" "ProductVersion=$version" "FileVersion=$version" \
              "LegalCopyright=Copyright (c) 2026 Dunra developers. MIT License." \
              "OriginalFilename=$name" "FileDescription=$description"; do
    # The key and its value are consecutive strings of the resource.
    grep -A1 -xF -- "${pair%%=*}" <<<"$wide" | tail -n1 | grep -qxF -- "${pair#*=}" ||
      fail "$name: version information lacks ${pair%%=*} = ${pair#*=}"
  done
  echo "ok: $name"
}

# dunra.exe's two icons hold their drawing at 32, six other sizes and a
# 256-pixel PNG image each.
# The first match is taken by reading to the end: a reader that quits
# early ends the writers with SIGPIPE, which pipefail makes a failure.
icon_images=$(x86_64-w64-mingw32-objdump -p "$2" |
  sed -n '/The .rsrc Resource Directory/,$p' |
  sed -n '/^0[0-9a-f]*   Entry: ID: 0x000003,/{n;s/.*IDs: \([0-9]*\).*/\1/p}' |
  sed -n 1p)
[ "$icon_images" = 16 ] || fail "dunra.exe holds ${icon_images:-no} icon images, expected 16"
pngs=$({ LC_ALL=C grep -o -a -P 'IHDR\x00\x00\x01\x00\x00\x00\x01\x00' "$2" || true; } | wc -l)
[ "$pngs" = 2 ] || fail "dunra.exe holds ${pngs:-no} 256-pixel PNG icon images, expected 2"

check "$2" dunra.exe "Dunra: compress and restore .dun files" \
  'Microsoft.Windows.Common-Controls' '<dpiAwareness' 'PerMonitorV2'
check "$3" dun.exe "dun: Dunra on the command line"
echo PASS
