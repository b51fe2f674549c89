#!/usr/bin/python3
# The register read through the desktop's accessibility bus, as a screen reader reads it:
# Ctrl+Shift+D stores the boxes' person in the user's data folder, Ctrl+Shift+O shows the
# register window with its named list, search box, status and buttons. Then, in a second
# run, a damaged register: the question «Картотека повреждена» with Да and Нет; Нет leaves
# the file as it was, Да moves it aside and says where. Between them, removing a person: the
# question's default answer is Нет, and «Вернуть удалённых» brings the person back.
#
# Run by CTest (tormela_add_x11_test), with TORMELA_PROGRAM naming the program.
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
import pyatspi  # noqa: E402
from atspi import (ROLE_PUSH_BUTTON, ROLE_TABLE, ROLE_TABLE_CELL, ROLE_TEXT, children,  # noqa: E402
                   click_on, descendants, fail, find, keys, press, showing, shown_buttons,
                   shown_texts, wait_for)

REGISTER = os.path.join(".local", "share", "TORMELA", "TORMELA", "people.sqlite")
MAIN_WINDOW = "Построение тормел Личностей"


def answer_slips_question(tormela):
    """The question before a person with slips is kept, answered «Добавить как есть»."""
    question = wait_for("the slips question", lambda: tormela.alert("TORMELA"))
    if shown_buttons(question) != ["Добавить как есть", "Отмена"]:
        fail("the slips question's buttons: %s" % shown_buttons(question))
    if not any("дата: месяц 15 — такого месяца нет" in text for text in shown_texts(question)):
        fail("the slips question's text: %s" % shown_texts(question))
    press(find(question, ROLE_PUSH_BUTTON, "Добавить как есть"))
    wait_for("the slips question to close", lambda: not tormela.alert("TORMELA"))


def add_the_boxes_person(tormela, window):
    """Ctrl+Shift+D in the boxes; the preset date holds a slip, so the question about it is
    answered «Добавить как есть»."""
    click_on(find(window, ROLE_TEXT))
    keys("ctrl+shift+d")

    def asked():
        for box in children(tormela.app):
            if box.getRole() == atspi.ROLE_ALERT and showing(box):
                button = find(box, ROLE_PUSH_BUTTON, "Добавить как есть")
                if button:
                    return button
        return None
    press(wait_for("the question about the slips", asked))
    wait_for("the question to close", lambda: not asked())
    # Without a window manager the keyboard's focus goes where the last click went.
    click_on(find(window, ROLE_TEXT))


def register_window_is_read(home):
    with atspi.Program(home) as tormela:
        window = tormela.window(MAIN_WINDOW)
        # Nothing is made at start-up.
        time.sleep(0.5)
        if os.path.exists(os.path.join(home, REGISTER)):
            fail("the register was made at start-up")
        click_on(find(window, ROLE_TEXT))
        keys("ctrl+shift+d")
        # The sample's month 15 has no fix: kept as typed, or not at all.
        answer_slips_question(tormela)
        wait_for("the register file", lambda: os.path.isfile(os.path.join(home, REGISTER)))
        if os.stat(os.path.join(home, REGISTER)).st_mode & 0o777 != 0o600:
            fail("the register is readable by others")
        click_on(find(window, ROLE_TEXT))  # the keyboard back in the window after the question
        keys("ctrl+shift+o")
        frame = tormela.window("Картотека")
        table = wait_for("the list", lambda: find(frame, ROLE_TABLE, "Люди в картотеке"))
        cells = wait_for("the person in the list",
                         lambda: [c.name for c in descendants(table, ROLE_TABLE_CELL)
                                  if c.name == "СИДОРОВ"])
        if not cells:
            fail("the list's cells")
        search = find(frame, ROLE_TEXT, "Поиск в картотеке")
        if not search:
            fail("the search box: %s" % [t.name for t in descendants(frame, ROLE_TEXT)])
        buttons = sorted(b.name for b in descendants(frame, ROLE_PUSH_BUTTON) if showing(b))
        expected = sorted(["Открыть", "Сравнить", "Удалить", "Вернуть удалённых",
                           "Экспорт выбранных", "Экспорт всех", "Импорт", "Очистить поиск"])
        if buttons != expected:
            fail("the register's buttons: %s" % buttons)
        if "Показано: 1 из 1" not in shown_texts(frame):
            fail("the register's status: %s" % shown_texts(frame))
        # A search that finds nobody says so; every button shown then has a name as well.
        search.queryEditableText().setTextContents("ЪЪЪ")
        wait_for("the search to find nobody", lambda: "Показано: 0 из 1" in shown_texts(frame))
        unnamed = [b for b in descendants(frame, ROLE_PUSH_BUTTON) if showing(b) and not b.name]
        if unnamed:
            fail("%d buttons without a name" % len(unnamed))


def removal_is_asked_with_no_and_undone(home):
    """Delete asks with Нет as the default answer; Да removes; «Вернуть удалённых» brings the
    person back, as a screen reader's user finds and presses them."""
    with atspi.Program(home) as tormela:
        window = tormela.window(MAIN_WINDOW)
        time.sleep(0.5)
        add_the_boxes_person(tormela, window)
        keys("ctrl+shift+o")
        frame = tormela.window("Картотека")
        restore = wait_for("the restore button",
                           lambda: find(frame, ROLE_PUSH_BUTTON, "Вернуть удалённых"))
        if restore.getState().contains(pyatspi.STATE_SENSITIVE):
            fail("«Вернуть удалённых» before anybody was removed")
        table = wait_for("the list", lambda: find(frame, ROLE_TABLE, "Люди в картотеке"))
        cell = wait_for("the person", lambda: find(table, ROLE_TABLE_CELL, "СИДОРОВ"))
        click_on(cell)
        keys("Delete")
        question = wait_for("the question", lambda: tormela.alert("Удаление из картотеки"))
        if shown_buttons(question) != ["Да", "Нет"]:
            fail("the question's buttons: %s" % shown_buttons(question))
        defaults = [b.name for b in descendants(question, ROLE_PUSH_BUTTON)
                    if b.getState().contains(pyatspi.STATE_IS_DEFAULT)]
        if defaults != ["Нет"]:
            fail("the question's default answer: %s" % defaults)
        press(find(question, ROLE_PUSH_BUTTON, "Да"))
        wait_for("nobody left", lambda: "Показано: 0 из 0" in shown_texts(frame))
        wait_for("«Вернуть удалённых» to be enabled",
                 lambda: restore.getState().contains(pyatspi.STATE_SENSITIVE))
        press(restore)
        wait_for("the person back", lambda: "Показано: 1 из 1" in shown_texts(frame))
        wait_for("the person's row", lambda: find(table, ROLE_TABLE_CELL, "СИДОРОВ"))


def damaged_register_is_moved_aside_on_yes(home):
    path = os.path.join(home, REGISTER)
    os.makedirs(os.path.dirname(path), 0o700, exist_ok=True)
    garbage = b"not a database at all " * 400
    with open(path, "wb") as file:
        file.write(garbage)
    with atspi.Program(home) as tormela:
        window = tormela.window(MAIN_WINDOW)
        # Нет: the file stays as it was and nothing else is made.
        click_on(find(window, ROLE_TEXT))
        keys("ctrl+shift+d")
        question = wait_for("the question", lambda: tormela.alert("Картотека повреждена"))
        if shown_buttons(question) != ["Да", "Нет"]:
            fail("the question's buttons: %s" % shown_buttons(question))
        if not any("повреждён" in text for text in shown_texts(question)):
            fail("the question's text: %s" % shown_texts(question))
        press(find(question, ROLE_PUSH_BUTTON, "Нет"))
        wait_for("the question to close", lambda: not tormela.alert("Картотека повреждена"))
        with open(path, "rb") as file:
            if file.read() != garbage:
                fail("Нет changed the damaged file")
        if sorted(os.listdir(os.path.dirname(path))) != ["people.sqlite"]:
            fail("Нет made files: %s" % os.listdir(os.path.dirname(path)))

        # Да: moved aside, never deleted, and the message names where.
        click_on(find(window, ROLE_TEXT))
        keys("ctrl+shift+d")
        question = wait_for("the question again", lambda: tormela.alert("Картотека повреждена"))
        press(find(question, ROLE_PUSH_BUTTON, "Да"))
        message = wait_for("the message", lambda: tormela.alert("TORMELA"))
        aside = [name for name in os.listdir(os.path.dirname(path)) if ".повреждён-" in name]
        if len(aside) != 1:
            fail("the file moved aside: %s" % os.listdir(os.path.dirname(path)))
        with open(os.path.join(os.path.dirname(path), aside[0]), "rb") as file:
            if file.read() != garbage:
                fail("the file moved aside is not the damaged one")
        if not any(aside[0] in text for text in shown_texts(message)):
            fail("the message: %s" % shown_texts(message))
        press(find(message, ROLE_PUSH_BUTTON, "ОК"))
        wait_for("the message to close", lambda: "ОК" not in shown_buttons(message))
        answer_slips_question(tormela)
        if not tormela.running():
            fail("the program ended")


def main():
    with atspi.bus():
        with tempfile.TemporaryDirectory() as home:
            register_window_is_read(home)
        with tempfile.TemporaryDirectory() as home:
            removal_is_asked_with_no_and_undone(home)
        with tempfile.TemporaryDirectory() as home:
            damaged_register_is_moved_aside_on_yes(home)
    print("PASS: the register read through AT-SPI")


if __name__ == "__main__":
    main()
