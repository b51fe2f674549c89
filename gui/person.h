// The four texts a figure is built from, as the window's boxes or a CSV row hold them.
#pragma once

#include <QString>

namespace tormela::gui {

struct Person {
    QString date, name, patronymic, surname;

    bool operator==(const Person&) const = default;
};

} // namespace tormela::gui
