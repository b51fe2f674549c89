#!/usr/bin/python3
# The real program's explanation window read through the accessibility bus, as a screen
# reader reads it: Build, Ctrl+Shift+E on the canvas, then the text of the window.
#
# Run by CTest (tormela_add_x11_test), with TORMELA_PROGRAM naming the program.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
from atspi import ROLE_FILLER, ROLE_PUSH_BUTTON, fail, find, wait_for  # noqa: E402


def main():
    with atspi.bus(), atspi.Program() as tormela:
        window = tormela.window("Построение тормел Личностей")
        canvas = wait_for("the canvas", lambda: find(window, ROLE_FILLER, "Тормела"))
        empty = canvas.description
        atspi.press(find(window, ROLE_PUSH_BUTTON, "Построить нумерологическую тормелу"))
        wait_for("the figure", lambda: canvas.description != empty)
        # The canvas below the figure takes the keyboard.
        atspi.click_on(canvas, 0.5, 0.96)
        atspi.keys("ctrl+shift+e")

        explanation = tormela.window("Расшифровка", starts=True)
        text = wait_for("the explanation's text",
                        lambda: atspi.text_of(find(explanation, None, "Текст расшифровки")))
        print(text)
        for line in ("Имя «ИВАН»", "«И» → 1", "251520151316862973171157973",
                     "петля у 1 — пар: 1; фамилия «СИ»"):
            if line not in text:
                fail("the explanation does not read \"%s\"" % line)
    print("PASS: the explanation read through AT-SPI")


if __name__ == "__main__":
    main()
