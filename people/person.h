// The four texts a figure is built from, and a person as the register keeps them.
#pragma once

#include <QDateTime>
#include <QString>

namespace tormela::people {

struct Person {
    QString date, name, patronymic, surname;

    bool operator==(const Person&) const = default;
};

struct Entry {
    qint64 id = 0;
    Person person;
    QString note;
    QDateTime added;   // UTC, to the millisecond
    QDateTime changed; // UTC: the last time the same four texts were added, or the note edited

    bool operator==(const Entry&) const = default;
};

} // namespace tormela::people
