// Reading people from CSV files as spreadsheets write them (RFC 4180 quoting), with a header
// row naming the columns in English or Russian. Read as a stream: rows come in chunks, and
// memory does not grow with the number of rows.
#pragma once

#include "gui/person.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace tormela::csv {

enum class Delimiter { Detect, Comma, Semicolon, Tab };
// Detect: a byte-order mark (UTF-8, UTF-16); without one each record is judged by itself,
// since a file may be put together from files saved in either encoding: valid UTF-8 is
// UTF-8, bytes that hold no UTF-8 Cyrillic letter are Windows-1251, and a record holding
// UTF-8 Cyrillic letters beside bytes that are not UTF-8 is refused, never guessed.
enum class Encoding { Detect, Utf8, Utf16, Windows1251 };

// A file's line, or a count of records: a pipe can carry more than 2^31 of them.
using LineNumber = qint64;

struct ReadOptions {
    Delimiter delimiter = Delimiter::Detect;
    Encoding encoding = Encoding::Detect;
    qint64 maxRecordBytes = qint64(64) << 20; // a longer record stops the reading
    // A line without quotes is split by the reader itself rather than by libcsv, which would
    // copy each byte into a buffer of its own first; the fields are the same (a fuzz harness
    // compares the two).
    bool splitPlainLines = true;
};

// The names --delimiter and --encoding take ("," ";" "tab"; "utf-8" "utf-16" "windows-1251").
std::optional<Delimiter> delimiterFromName(const QString& name);
std::optional<Encoding> encodingFromName(const QString& name);

struct PersonRow {
    LineNumber line = 0;    // the file's line where the record begins; the header is line 1
    LineNumber ordinal = 0; // data records count from 1
    gui::Person person;
    QString fileName; // from the optional "file" column; empty when absent
    QString note;  // from the optional "note" column («Заметка», «Примечание»)
    QString error; // a record that cannot be read, its encoding included
    bool stopsReading = false; // error ends the reading: the rest of the file was not read
};

class PeopleCsvReader {
public:
    // The device stays the caller's and must be open for reading.
    explicit PeopleCsvReader(QIODevice& device, ReadOptions options = {});
    ~PeopleCsvReader();
    PeopleCsvReader(const PeopleCsvReader&) = delete;
    PeopleCsvReader& operator=(const PeopleCsvReader&) = delete;

    // Reads the header. Returns false when the file as a whole cannot be read (empty, a
    // column missing or named twice, an unreadable header); error() says why.
    bool readHeader();
    const QString& error() const;
    // The header's names of the columns that are not read, in file order (trimmed).
    const QStringList& unknownColumns() const;

    // The next records in file order, at most maxRows; empty at the end of the file.
    std::vector<PersonRow> readRows(std::size_t maxRows);
    bool atEnd() const;

    // The encoding the header was read in (Utf8 for a header of ASCII); without a byte-order
    // mark or a forced encoding, each record is judged again by itself.
    Encoding encoding() const;
    char delimiter() const;
    // The bytes of the file read up to the records handed out (without a byte-order mark).
    qint64 bytesRead() const;
    // The file's size in bytes when the reading began, or 0 when the device is sequential.
    // A file that grows while it is read has bytesRead() beyond it.
    qint64 size() const;
    // At least the number of records, when the whole file was looked at first; else 0.
    LineNumber recordCountBound() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

struct PeopleTable {
    std::vector<PersonRow> rows;
    QString error; // the file as a whole cannot be read (no header, a missing column)
    QStringList unknownColumns;
};

// The whole file at once. Fields are taken exactly as written: blanks are not trimmed.
PeopleTable readPeopleCsv(const QByteArray& bytes, ReadOptions options = {});

} // namespace tormela::csv
