#!/usr/bin/python3
# Prints, as a screen reader gets it through AT-SPI, the text of the first object named
# NAME inside a window of the application APP whose title starts with TITLE. Waits up to
# 30 seconds for it. Usage: read_accessible_text.py APP TITLE NAME
import sys
import time

import pyatspi

app_name, title, name = sys.argv[1:4]


def find(accessible, depth=0):
    if accessible is None or depth > 12:
        return None
    if accessible.name == name:
        return accessible
    for child in accessible:
        found = find(child, depth + 1)
        if found is not None:
            return found
    return None


deadline = time.time() + 30
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != app_name:
            continue
        for window in app:
            if window is None or not window.name.startswith(title):
                continue
            found = find(window)
            if found is not None:
                text = found.queryText()
                print(window.getRoleName())
                print(found.getRoleName())
                print(text.getText(0, text.characterCount))
                sys.exit(0)
    time.sleep(0.3)
print("not found: %s in a window %s… of %s" % (name, title, app_name), file=sys.stderr)
sys.exit(1)
