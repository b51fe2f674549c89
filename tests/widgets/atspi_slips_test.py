#!/usr/bin/python3
# The slips in the window's boxes read through the accessibility bus, as a screen reader
# reads them: the sample's month 15 from the start; after a Build of look-alike Latin letters
# the box's description names each; Ctrl+Shift+F turns the texts into Cyrillic and builds
# again, and the captions are then those of the intended name.
#
# Run by CTest (tormela_add_x11_test), with TORMELA_PROGRAM naming the program.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
from atspi import (ROLE_FILLER, ROLE_LABEL, ROLE_PUSH_BUTTON, ROLE_TEXT, fail, find,  # noqa: E402
                   press, text_of, wait_for)

BOXES = {
    "date": "Дата рождения в формате ДД.ММ.ГГГГ через точку",
    "name": "Имя - вводить без пробелов большими буквами",
    "patronymic": "Отчество",
    "surname": "Фамилия",
}


def main():
    with atspi.bus(), atspi.Program() as tormela:
        window = tormela.window("Построение тормел Личностей")
        canvas = wait_for("the canvas", lambda: find(window, ROLE_FILLER, "Тормела"))
        build = find(window, ROLE_PUSH_BUTTON, "Построить нумерологическую тормелу")
        boxes = {key: wait_for("the box " + name, lambda name=name: find(window, ROLE_TEXT, name))
                 for key, name in BOXES.items()}

        def type_person(date, name, patronymic, surname):
            for key, text in zip(("date", "name", "patronymic", "surname"),
                                 (date, name, patronymic, surname)):
                boxes[key].queryEditableText().setTextContents(text)

        def captions():
            return sorted(label.name for label in atspi.descendants(window, ROLE_LABEL))

        # The sample's month does not exist, and the box says so before any Build.
        description = wait_for("the sample's mark", lambda: boxes["date"].description)
        if description != "месяц 15 — такого месяца нет":
            fail("the sample's date is described as %r" % description)

        # The intended person first, for its captions.
        type_person("15.03.1985", "МАРИЯ", "ПЕТРОВНА", "ИВАНОВА")
        empty = canvas.description
        press(build)
        wait_for("the figure", lambda: canvas.description != empty)
        intended = captions()
        if "51916 86297361 1316731" not in intended:
            fail("the intended captions: %s" % intended)
        if any(boxes[key].description for key in boxes):
            fail("a correct person is marked: %s" % [boxes[k].description for k in boxes])

        # Latin look-alikes: the same look, other captions, and each letter named.
        type_person("15.03.1985", "MAPИЯ", "ПETPOBHA", "ИBAHOBA")
        press(build)
        wait_for("the look-alike's captions", lambda: captions() != intended)
        expected = ("латинская M вместо русской М (1-я буква)\n"
                    "латинская A вместо русской А (2-я буква)\n"
                    "латинская P вместо русской Р (3-я буква)")
        wait_for("the name's mark", lambda: boxes["name"].description)
        if boxes["name"].description != expected:
            fail("the name box's description: %r" % boxes["name"].description)
        if "латинская H вместо русской Н (4-я буква)" not in boxes["surname"].description:
            fail("the surname box's description: %r" % boxes["surname"].description)

        # Ctrl+Shift+F, from the keyboard in the window: Cyrillic texts, built again.
        atspi.click_on(canvas, 0.5, 0.96)
        atspi.keys("ctrl+shift+f")
        wait_for("the fixed name", lambda: text_of(boxes["name"]) == "МАРИЯ")
        for key, text in (("patronymic", "ПЕТРОВНА"), ("surname", "ИВАНОВА")):
            if text_of(boxes[key]) != text:
                fail("the %s reads %r" % (key, text_of(boxes[key])))
        wait_for("the intended captions", lambda: captions() == intended)
        wait_for("the marks to go", lambda: not boxes["name"].description)
        if tormela.alert("TORMELA"):
            fail("the fix asked or told something")
    print("PASS: the slips read through AT-SPI")


if __name__ == "__main__":
    main()
