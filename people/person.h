// A person as the register keeps them: the four texts a figure is built from, and more.
#pragma once

#include "gui/person.h"

#include <QDateTime>
#include <QString>

namespace tormela::people {

using gui::Person;

struct Entry {
    qint64 id = 0;
    Person person;
    QString note;
    QDateTime added;   // UTC, to the millisecond
    QDateTime changed; // UTC: the last time the same four texts were added, or the note edited

    bool operator==(const Entry&) const = default;
};

} // namespace tormela::people
