#!/usr/bin/python3
# The register read through the desktop's accessibility bus, as a screen reader reads it:
# Ctrl+Shift+D stores the boxes' person in the user's data folder, Ctrl+Shift+O shows the
# register window with its named list, search box, status and buttons. Then, in a second
# run, a damaged register: the question «Картотека повреждена» with Да and Нет; Нет leaves
# the file as it was, Да moves it aside and says where.
#
# Usage (CTest): xvfb-run -a dbus-run-session -- /usr/bin/python3 atspi_register_test.py TORMELA
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_window_test import (TIMEOUT, alert, by_name, children, click_on, descendants, fail,  # noqa: E402
                               press, showing, shown_buttons, shown_texts, wait_for, application)

REGISTER = os.path.join(".local", "share", "TORMELA", "TORMELA", "people.sqlite")


def start(program, home):
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                       XDG_CONFIG_HOME=os.path.join(home, "config"), QT_QPA_PLATFORM="xcb",
                       QT_SCALE_FACTOR="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("XDG_DATA_HOME", None)
    tormela = subprocess.Popen([program], env=environment)
    app = wait_for("the program on the accessibility bus", lambda: application(tormela.pid))
    window = wait_for("the window", lambda: by_name(children(app), "Построение тормел Личностей"))
    return tormela, app, window


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=True)


def stop(tormela):
    if tormela.poll() is None:
        tormela.kill()
        tormela.wait()


def register_window_is_read(program, home):
    tormela, app, window = start(program, home)
    try:
        # Nothing is made at start-up.
        time.sleep(0.5)
        if os.path.exists(os.path.join(home, REGISTER)):
            fail("the register was made at start-up")
        click_on(descendants(window, pyatspi.ROLE_TEXT)[0])
        keys("ctrl+shift+d")
        wait_for("the register file", lambda: os.path.isfile(os.path.join(home, REGISTER)))
        if os.stat(os.path.join(home, REGISTER)).st_mode & 0o777 != 0o600:
            fail("the register is readable by others")
        keys("ctrl+shift+o")
        frame = wait_for("the register window", lambda: by_name(children(app), "Картотека"))
        table = wait_for("the list", lambda: by_name(descendants(frame, pyatspi.ROLE_TABLE),
                                                     "Люди в картотеке"))
        cells = wait_for("the person in the list",
                         lambda: [c.name for c in descendants(table, pyatspi.ROLE_TABLE_CELL)
                                  if c.name == "СИДОРОВ"])
        if not cells:
            fail("the list's cells")
        search = by_name(descendants(frame, pyatspi.ROLE_TEXT), "Поиск в картотеке")
        if not search:
            fail("the search box: %s" % [t.name for t in descendants(frame, pyatspi.ROLE_TEXT)])
        buttons = sorted(b.name for b in descendants(frame, pyatspi.ROLE_PUSH_BUTTON) if showing(b))
        expected = sorted(["Открыть", "Сравнить", "Удалить", "Вернуть удалённых",
                           "Экспорт выбранных", "Экспорт всех", "Импорт", "Очистить поиск"])
        if buttons != expected:
            fail("the register's buttons: %s" % buttons)
        if "Показано: 1 из 1" not in shown_texts(frame):
            fail("the register's status: %s" % shown_texts(frame))
        # A search that finds nobody says so; every button shown then has a name as well.
        search.queryEditableText().setTextContents("ЪЪЪ")
        wait_for("the search to find nobody", lambda: "Показано: 0 из 1" in shown_texts(frame))
        unnamed = [b for b in descendants(frame, pyatspi.ROLE_PUSH_BUTTON) if showing(b) and not b.name]
        if unnamed:
            fail("%d buttons without a name" % len(unnamed))
    finally:
        stop(tormela)


def damaged_register_is_moved_aside_on_yes(program, home):
    path = os.path.join(home, REGISTER)
    os.makedirs(os.path.dirname(path), 0o700, exist_ok=True)
    garbage = b"not a database at all " * 400
    with open(path, "wb") as file:
        file.write(garbage)
    tormela, app, window = start(program, home)
    try:
        # Нет: the file stays as it was and nothing else is made.
        click_on(descendants(window, pyatspi.ROLE_TEXT)[0])
        keys("ctrl+shift+d")
        question = wait_for("the question", lambda: alert(app, "Картотека повреждена"))
        if shown_buttons(question) != ["Да", "Нет"]:
            fail("the question's buttons: %s" % shown_buttons(question))
        if not any("повреждён" in text for text in shown_texts(question)):
            fail("the question's text: %s" % shown_texts(question))
        press(by_name(descendants(question, pyatspi.ROLE_PUSH_BUTTON), "Нет"))
        wait_for("the question to close", lambda: not alert(app, "Картотека повреждена"))
        with open(path, "rb") as file:
            if file.read() != garbage:
                fail("Нет changed the damaged file")
        if sorted(os.listdir(os.path.dirname(path))) != ["people.sqlite"]:
            fail("Нет made files: %s" % os.listdir(os.path.dirname(path)))

        # Да: moved aside, never deleted, and the message names where.
        click_on(descendants(window, pyatspi.ROLE_TEXT)[0])
        keys("ctrl+shift+d")
        question = wait_for("the question again", lambda: alert(app, "Картотека повреждена"))
        press(by_name(descendants(question, pyatspi.ROLE_PUSH_BUTTON), "Да"))
        message = wait_for("the message", lambda: alert(app, "TORMELA"))
        aside = [name for name in os.listdir(os.path.dirname(path)) if ".повреждён-" in name]
        if len(aside) != 1:
            fail("the file moved aside: %s" % os.listdir(os.path.dirname(path)))
        with open(os.path.join(os.path.dirname(path), aside[0]), "rb") as file:
            if file.read() != garbage:
                fail("the file moved aside is not the damaged one")
        if not any(aside[0] in text for text in shown_texts(message)):
            fail("the message: %s" % shown_texts(message))
        press(by_name(descendants(message, pyatspi.ROLE_PUSH_BUTTON), "ОК"))
        wait_for("the message to close", lambda: not alert(app, "TORMELA"))
        if tormela.poll() is not None:
            fail("the program ended")
    finally:
        stop(tormela)


def main():
    program = sys.argv[1]
    if not os.environ.get("DISPLAY"):
        fail("needs an X server: run under xvfb-run")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail("needs a session bus: run under dbus-run-session")
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    try:
        with tempfile.TemporaryDirectory() as home:
            register_window_is_read(program, home)
        with tempfile.TemporaryDirectory() as home:
            damaged_register_is_moved_aside_on_yes(program, home)
        print("PASS: the register read through AT-SPI")
    finally:
        bus.terminate()
        bus.wait()


if __name__ == "__main__":
    main()
