// Reading people from any bytes, whole and in chunks alike: records in file order with
// lines that only grow (LF, CRLF and a lone CR each end a line), each read or
// refused, reading stopped only by the last one, no accepted file name that leaves the output
// folder, and the same rows whether lines without quotes are split by the reader or by libcsv.
#include "cli/batch.h"
#include "csv/people_csv.h"
#include "fuzz/fuzz_input.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    tormela::csv::ReadOptions options;
    options.maxRecordBytes = 512; // small, so that the bound is reached too
    const auto table = tormela::csv::readPeopleCsv(bytes, options);
    FUZZ_CHECK(table.error.isEmpty() || table.rows.empty());
    int expected = 1, lastLine = 1;
    for (const auto& row : table.rows) {
        FUZZ_CHECK(row.ordinal == expected++);
        FUZZ_CHECK(row.line > lastLine);
        lastLine = row.line;
        FUZZ_CHECK(!row.stopsReading || &row == &table.rows.back());
        FUZZ_CHECK(!row.stopsReading || !row.error.isEmpty());
        QString refusal;
        const QString name = tormela::cli::outputBaseName(row.fileName, row.ordinal,
                                                          int(table.rows.size()), &refusal);
        FUZZ_CHECK(name.isEmpty() != refusal.isEmpty());
        FUZZ_CHECK(!name.contains(u'/') && !name.contains(u'\\') &&
                   !name.contains(QLatin1String("..")));
    }

    // In chunks of three, the same rows.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    tormela::csv::PeopleCsvReader reader(buffer, options);
    FUZZ_CHECK(reader.readHeader() == table.error.isEmpty());
    std::size_t index = 0;
    for (auto rows = reader.readRows(3); !rows.empty(); rows = reader.readRows(3))
        for (const auto& row : rows) {
            FUZZ_CHECK(index < table.rows.size());
            const auto& whole = table.rows[index++];
            FUZZ_CHECK(row.line == whole.line && row.person == whole.person &&
                       row.error == whole.error && row.fileName == whole.fileName);
        }
    FUZZ_CHECK(index == table.rows.size());

    // Lines without quotes split by the reader itself: the rows libcsv gives.
    options.splitPlainLines = false;
    const auto byLibcsv = tormela::csv::readPeopleCsv(bytes, options);
    FUZZ_CHECK(byLibcsv.error == table.error);
    FUZZ_CHECK(byLibcsv.rows.size() == table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto& plain = table.rows[i];
        const auto& parsed = byLibcsv.rows[i];
        FUZZ_CHECK(plain.line == parsed.line && plain.person == parsed.person &&
                   plain.error == parsed.error && plain.fileName == parsed.fileName &&
                   plain.stopsReading == parsed.stopsReading);
    }
    return 0;
}
