// Reading the people of a CSV file for the register: the one place that calls the CSV reader.
#pragma once

#include "gui/person.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tormela::widgets {

// A row that was read, with what the input check says of it.
struct ImportedRow {
    qint64 line = 0;    // where the record begins in the file
    gui::Person person; // as the file has it
    QString note;
    QStringList slips; // "имя: строчные буквы", …; empty when the texts hold no slip
    gui::Person fixed;    // the texts with every fix made; the same texts where there is none
    QString stopsAsTyped; // as typed its Build would stop at the date (fixed it would not): why
};

struct ImportedPeople {
    QList<ImportedRow> rows;    // the rows that were read, in file order
    QStringList unknownColumns; // the header's columns that were not read, by their names
    QStringList badRows;        // "строка N: reason" for every row that was not, by file line
    QString error;              // the file as a whole could not be read; then nothing else is set

    bool anySlips() const;
    bool anyFix() const;
    // "строка N: имя: строчные буквы" for every slip, by file line.
    QStringList slipLines() const;
    // The people to add, with their notes at the same places: as typed, or fixed where a fix
    // is known. A row whose Build would stop as typed joins badRows instead.
    QList<gui::Person> people(bool fix, QStringList* notes, QStringList* badRows) const;
};

ImportedPeople readPeopleFile(const QString& path);

} // namespace tormela::widgets
