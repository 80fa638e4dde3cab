#!/bin/sh
# Builds the installer from a folder holding what it installs, with what
# wixl cannot work out itself: the installed size for the installed-apps
# entry, and the version after this one, below which the Upgrade table
# replaces an installed Dunra (this version rebuilt included).
# Usage: build_msi.sh STAGE WXS OUT VERSION
set -eu
stage=$1 wxs=$2 out=$3 version=$4
cd "$stage"
bytes=$(cat dunra.exe dun.exe dun.ico | wc -c)
size_kib=$(( (bytes + 1023) / 1024 ))
next=$(echo "$version" | awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }')
exec wixl -a x64 -D Version="$version" -D NextVersion="$next" -D SizeKiB="$size_kib" \
  -o "$out" "$wxs"
