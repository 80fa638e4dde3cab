# Where Wine's programs are: Debian's wine64 keeps its loader and server
# off the PATH. Sourced by wine-run.sh and wine-server.sh; each variable
# is empty when no candidate is there.
wine_loader=
for candidate in /usr/lib/wine/wine64 /usr/bin/wine64 /usr/bin/wine; do
  if [ -x "$candidate" ]; then wine_loader=$candidate; break; fi
done
wine_server_program=
for candidate in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver /usr/bin/wineserver; do
  if [ -x "$candidate" ]; then wine_server_program=$candidate; break; fi
done
