#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own, with the accessibility bus
# on (as a screen reader turns it on) and a virtual display, for tests of
# what the toolkit hands screen readers.
# Usage: with_accessibility_bus.sh COMMAND [ARGS...]
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
if [ -z "${DUNRA_IN_SESSION_BUS:-}" ]; then
  for tool in dbus-run-session dbus-send; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 1; }
  done
  [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "missing: at-spi-bus-launcher"; exit 1; }
  # A home and runtime folder of its own: the accessibility bus keeps its
  # socket there, which two such tests at once must not share, and the
  # user's must not be touched.
  private=$(mktemp -d /tmp/dunra-a11y.XXXX)
  trap 'rm -rf "$private"' EXIT
  mkdir -m 0700 "$private/runtime" "$private/cache" "$private/config" "$private/data"
  export HOME=$private XDG_RUNTIME_DIR=$private/runtime XDG_CACHE_HOME=$private/cache \
    XDG_CONFIG_HOME=$private/config XDG_DATA_HOME=$private/data
  status=0
  DUNRA_IN_SESSION_BUS=1 dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@" || status=$?
  exit "$status"
fi
# Starts the accessibility bus, which the session bus launches on demand.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true >/dev/null
exec bash "$here/with_xvfb.sh" "$@"
