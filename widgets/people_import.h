// Reading the people of a CSV file for the register: the one place that calls the CSV reader.
// The file is read in batches, so that memory holds one batch, not the file.
#pragma once

#include "gui/person.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

namespace tormela::csv {
class PeopleCsvReader;
}

namespace tormela::widgets {

// A row that was not read or not kept, by the file's line where it begins.
struct BadLine {
    qint64 line = 0;
    QString reason;
};

// A row whose texts hold slips: kept aside until the user says whether to fix it.
struct SlippedRow {
    qint64 line = 0;
    gui::Person person; // as the file has it
    QString note;
    QString stopsAsTyped; // as typed its Build would stop at the date (fixed it would not): why
};

struct ImportBatch {
    QList<gui::Person> people; // the rows that were read, in file order, without slips
    QStringList notes;         // their notes, at the same places
    QList<SlippedRow> slipped; // the rows with slips, in file order
    QList<BadLine> badLines;
    qint64 rowsRead = 0;  // rows so far, good and bad, this batch's included
    double progress = -1; // the part of the file read, 0 to 1; -1 when its size is unknown
    QString error;        // the reading stopped here: the rest of the file could not be read
    bool atEnd = false;   // nothing follows
};

class PeopleFileReader {
public:
    explicit PeopleFileReader(QString path);
    ~PeopleFileReader();
    PeopleFileReader(const PeopleFileReader&) = delete;
    PeopleFileReader& operator=(const PeopleFileReader&) = delete;

    // Opens the file and reads its header. False when the file as a whole cannot be read;
    // error() then says why, in a sentence naming the file.
    bool open();
    const QString& error() const { return m_error; }
    // The header's columns that are not read, by their names.
    QStringList unknownColumns() const;

    // The next rows, at most maxRows of them.
    ImportBatch next(int maxRows);

private:
    QString m_path;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<csv::PeopleCsvReader> m_reader;
    QString m_error;
    qint64 m_rowsRead = 0;
    bool m_atEnd = false;
};

} // namespace tormela::widgets
