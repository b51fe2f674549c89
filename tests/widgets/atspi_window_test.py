#!/usr/bin/python3
# The real window read through the desktop's accessibility bus, as a screen reader reads
# it: Build and Save, then the question "Моя прога" with exactly the buttons Да and Нет,
# which Escape does not answer; Нет clears the canvas; an empty date gets the message
# TORMELA / "Дата рождения пуста!" / ОК; Да ends the program.
#
# Run by CTest (tormela_add_x11_test), with TORMELA_PROGRAM naming the program.
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
from atspi import (ROLE_FILLER, ROLE_LABEL, ROLE_PUSH_BUTTON, ROLE_TEXT, descendants, fail,  # noqa: E402
                   find, press, shown_buttons, shown_texts, wait_for)


def main():
    with atspi.bus(), atspi.Program() as tormela:
        window = tormela.window("Построение тормел Личностей")
        canvas = wait_for("the canvas", lambda: find(window, ROLE_FILLER, "Тормела"))
        build = find(window, ROLE_PUSH_BUTTON, "Построить нумерологическую тормелу")
        save = find(window, ROLE_PUSH_BUTTON, "Сохранить Тормелу в картинку и выйти из программы")
        date = find(window, ROLE_TEXT)
        if not build or not save:
            fail("the window's two buttons: %s" % [b.name for b in descendants(window, ROLE_PUSH_BUTTON)])
        empty = canvas.description

        # Build, then Save: the question.
        date.queryEditableText().setTextContents("25.12.2015")
        press(build)
        figure = wait_for("the figure", lambda: canvas.description != empty and canvas.description)
        press(save)
        question = wait_for("the question", lambda: tormela.alert("Моя прога"))
        if shown_buttons(question) != ["Да", "Нет"]:
            fail("the question's buttons: %s" % shown_buttons(question))
        if "Изображение сохранено на диск. Вы действительно выйти?" not in shown_texts(question):
            fail("the question's text: %s" % shown_texts(question))
        saved = os.path.join(tormela.home, "Pictures", "111.bmp")
        if not os.path.isfile(saved):
            fail("no bitmap at " + saved)

        # Escape answers nothing: the question stays, and so does the figure.
        atspi.click_on(find(question, ROLE_LABEL))
        atspi.keys("Escape")
        time.sleep(1.0)
        if not tormela.alert("Моя прога"):
            fail("Escape answered the question")
        if canvas.description != figure:
            fail("Escape changed the canvas: " + canvas.description)
        if not tormela.running():
            fail("Escape ended the program")

        # Нет: the canvas is cleared and the program goes on.
        press(find(question, ROLE_PUSH_BUTTON, "Нет"))
        wait_for("the question to close", lambda: not tormela.alert("Моя прога"))
        wait_for("the canvas to clear", lambda: canvas.description == empty)

        # An empty date: the message, with its one button.
        date.queryEditableText().setTextContents("")
        press(build)
        message = wait_for("the message", lambda: tormela.alert("TORMELA"))
        if shown_texts(message) != ["Дата рождения пуста!"]:
            fail("the message's text: %s" % shown_texts(message))
        if shown_buttons(message) != ["ОК"]:
            fail("the message's buttons: %s" % shown_buttons(message))
        press(find(message, ROLE_PUSH_BUTTON, "ОК"))
        wait_for("the message to close", lambda: not tormela.alert("TORMELA"))

        # Да ends the program.
        date.queryEditableText().setTextContents("25.12.2015")
        press(build)
        press(save)
        question = wait_for("the second question", lambda: tormela.alert("Моя прога"))
        press(find(question, ROLE_PUSH_BUTTON, "Да"))
        status = tormela.wait()
        if status != 0:
            fail("the program ended with status %d" % status)
    print("PASS: the window read through AT-SPI")


if __name__ == "__main__":
    main()
