// Reading the people of a CSV file for the register: the one place that calls the CSV reader.
#pragma once

#include "gui/person.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tormela::widgets {

struct ImportedPeople {
    QList<gui::Person> people;  // the rows that were read, in file order
    QStringList notes;          // their notes, at the same places
    QStringList unknownColumns; // the header's columns that were not read, by their names
    QStringList badRows;        // "строка N: reason" for every row that was not, by file line
    QString error;              // the file as a whole could not be read; then nothing else is set
};

ImportedPeople readPeopleFile(const QString& path);

} // namespace tormela::widgets
