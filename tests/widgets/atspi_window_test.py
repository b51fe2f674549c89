#!/usr/bin/python3
# The real window read through the desktop's accessibility bus, as a screen reader reads
# it: Build and Save, then the question "Моя прога" with exactly the buttons Да and Нет,
# which Escape does not answer; Нет clears the canvas; an empty date gets the message
# TORMELA / "Дата рождения пуста!" / ОК; Да ends the program.
#
# Usage (CTest): xvfb-run -a dbus-run-session -- /usr/bin/python3 atspi_window_test.py TORMELA
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

TIMEOUT = 20.0


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # an object going away while the tree is read
            found = None
        if found:
            return found
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def children(accessible):
    return [child for child in accessible if child is not None]


def descendants(accessible, role):
    found = []
    for child in children(accessible):
        if child.getRole() == role:
            found.append(child)
        found.extend(descendants(child, role))
    return found


def application(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


def by_name(accessibles, name):
    for accessible in accessibles:
        if accessible.name == name:
            return accessible
    return None


def press(button):
    action = button.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click"):
            action.doAction(index)
            return
    action.doAction(0)


def alert(app, title):
    # The open message box: its window with that title, shown.
    for window in children(app):
        if window.getRole() == pyatspi.ROLE_ALERT and window.name == title and showing(window):
            return window
    return None


def shown_buttons(box):
    return sorted(b.name for b in descendants(box, pyatspi.ROLE_PUSH_BUTTON) if showing(b))


def shown_texts(box):
    return [label.name for label in descendants(box, pyatspi.ROLE_LABEL) if showing(label) and label.name]


def click_on(accessible):
    # Without a window manager keyboard focus goes where the last click went.
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"],
                   check=True)


def main():
    program = sys.argv[1]
    if not os.environ.get("DISPLAY"):
        fail("needs an X server: run under xvfb-run")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail("needs a session bus: run under dbus-run-session")
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    home = tempfile.TemporaryDirectory()
    runtime = os.path.join(home.name, "runtime")
    os.mkdir(runtime, 0o700)
    environment = dict(os.environ, HOME=home.name, XDG_RUNTIME_DIR=runtime,
                       XDG_CONFIG_HOME=os.path.join(home.name, "config"), QT_QPA_PLATFORM="xcb",
                       QT_SCALE_FACTOR="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("XDG_PICTURES_DIR", None)
    tormela = subprocess.Popen([program], env=environment)
    try:
        app = wait_for("the program on the accessibility bus", lambda: application(tormela.pid))
        window = wait_for("the window",
                          lambda: by_name(children(app), "Построение тормел Личностей"))
        canvas = wait_for("the canvas", lambda: by_name(descendants(window, pyatspi.ROLE_FILLER), "Тормела"))
        buttons = descendants(window, pyatspi.ROLE_PUSH_BUTTON)
        build = by_name(buttons, "Построить нумерологическую тормелу")
        save = by_name(buttons, "Сохранить Тормелу в картинку и выйти из программы")
        date = descendants(window, pyatspi.ROLE_TEXT)[0]
        if not build or not save:
            fail("the window's two buttons: %s" % [b.name for b in buttons])
        empty = canvas.description

        # Build, then Save: the question.
        date.queryEditableText().setTextContents("25.12.2015")
        press(build)
        figure = wait_for("the figure", lambda: canvas.description != empty and canvas.description)
        press(save)
        question = wait_for("the question", lambda: alert(app, "Моя прога"))
        if shown_buttons(question) != ["Да", "Нет"]:
            fail("the question's buttons: %s" % shown_buttons(question))
        if "Изображение сохранено на диск. Вы действительно выйти?" not in shown_texts(question):
            fail("the question's text: %s" % shown_texts(question))
        saved = os.path.join(home.name, "Pictures", "111.bmp")
        if not os.path.isfile(saved):
            fail("no bitmap at " + saved)

        # Escape answers nothing: the question stays, and so does the figure.
        click_on(descendants(question, pyatspi.ROLE_LABEL)[0])
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        time.sleep(1.0)
        if not alert(app, "Моя прога"):
            fail("Escape answered the question")
        if canvas.description != figure:
            fail("Escape changed the canvas: " + canvas.description)
        if tormela.poll() is not None:
            fail("Escape ended the program")

        # Нет: the canvas is cleared and the program goes on.
        press(by_name(descendants(question, pyatspi.ROLE_PUSH_BUTTON), "Нет"))
        wait_for("the question to close", lambda: not alert(app, "Моя прога"))
        wait_for("the canvas to clear", lambda: canvas.description == empty)

        # An empty date: the message, with its one button.
        date.queryEditableText().setTextContents("")
        press(build)
        message = wait_for("the message", lambda: alert(app, "TORMELA"))
        if shown_texts(message) != ["Дата рождения пуста!"]:
            fail("the message's text: %s" % shown_texts(message))
        if shown_buttons(message) != ["ОК"]:
            fail("the message's buttons: %s" % shown_buttons(message))
        press(by_name(descendants(message, pyatspi.ROLE_PUSH_BUTTON), "ОК"))
        wait_for("the message to close", lambda: not alert(app, "TORMELA"))

        # Да ends the program.
        date.queryEditableText().setTextContents("25.12.2015")
        press(build)
        press(save)
        question = wait_for("the second question", lambda: alert(app, "Моя прога"))
        press(by_name(descendants(question, pyatspi.ROLE_PUSH_BUTTON), "Да"))
        try:
            status = tormela.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("Да did not end the program")
        if status != 0:
            fail("the program ended with status %d" % status)
        print("PASS: the window read through AT-SPI")
    finally:
        if tormela.poll() is None:
            tormela.kill()
            tormela.wait()
        bus.terminate()
        bus.wait()


if __name__ == "__main__":
    main()
