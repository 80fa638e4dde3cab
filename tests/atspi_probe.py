#!/usr/bin/python3
"""What a screen reader learns of the running Dunra window over AT-SPI.

  atspi_probe.py tree    one line per control of the window: role, name
  atspi_probe.py listen  one line per text change and per object that
                         shows, as they come: event, its window's name,
                         role, name, detail
"""
import sys

import pyatspi


def dunra_window(seen):
    # An application that went away meanwhile answers with an error: it is
    # not ours, and the others are still asked.
    for app in pyatspi.Registry.getDesktop(0):
        try:
            seen.append(repr(app.name))
            if app.name.lower() == "dunra":
                for window in app:
                    if window is not None and window.name == "Dunra":
                        return window
        except Exception as error:  # noqa: BLE001 - any bus error
            seen.append(type(error).__name__)
    return None


def print_tree():
    seen = []
    window = dunra_window(seen)
    if window is None:
        print("on the bus: " + (", ".join(seen) or "no application"), file=sys.stderr)
        return 1
    for child in window:
        print(f"{child.getRoleName()}\t{child.name}")
    return 0


def listen():
    def window_of(accessible):
        while accessible.parent is not None and \
                accessible.parent.getRole() != pyatspi.ROLE_APPLICATION:
            accessible = accessible.parent
        return accessible.name

    def on_event(event):
        try:
            source = event.source
            window, role, name = window_of(source), source.getRoleName(), source.name
        except Exception:  # gone before it could be asked
            window, role, name = "?", "?", "?"
        print(f"{event.type}\t{window}\t{role}\t{name!r}\t{event.detail1}", flush=True)

    pyatspi.Registry.registerEventListener(
        on_event, "object:text-changed", "object:state-changed:showing")
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(print_tree() if sys.argv[1:] == ["tree"] else listen())
