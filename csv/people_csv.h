// Reading people from a UTF-8 CSV file (RFC 4180) with a header row naming the columns.
#pragma once

#include "gui/person.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tormela::csv {

struct PersonRow {
    int number = 0; // data rows count from 1; the header is not counted
    gui::Person person;
    QString fileName; // from the optional "file" column; empty when absent
    QString error;    // a row that cannot be read
};

struct PeopleTable {
    std::vector<PersonRow> rows;
    QString error; // the file as a whole cannot be read (no header, a missing column)
};

// Fields are taken exactly as written: blanks are not trimmed.
PeopleTable readPeopleCsv(QByteArray bytes);

} // namespace tormela::csv
