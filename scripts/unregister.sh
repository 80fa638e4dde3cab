#!/usr/bin/env bash
# Undoes what Dunra's starts wrote for the current user: the ".dun" file
# type's registry file, desktop entry, MIME package and icon under
# $XDG_DATA_HOME (else ~/.local/share), then refreshes the desktop's
# databases there. Files Dunra made (.dun files, outputs) are not touched.
set -euo pipefail
data=${XDG_DATA_HOME:-$HOME/.local/share}
rm -rf -- "$data/dunra"
rm -f -- "$data/applications/dunra.desktop" \
  "$data/mime/packages/dunra.xml" \
  "$data/icons/hicolor/32x32/mimetypes/application-x-dunra-compressed.png"
if [ -d "$data/mime/packages" ] && command -v update-mime-database >/dev/null; then
  update-mime-database "$data/mime"
fi
if [ -d "$data/applications" ] && command -v update-desktop-database >/dev/null; then
  update-desktop-database "$data/applications"
fi
echo "Dunra's file-type registration is removed from $data."
