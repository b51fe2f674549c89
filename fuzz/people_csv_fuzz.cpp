// Reading people from any bytes: rows numbered in order, each read or refused, and no
// accepted file name that leaves the output folder.
#include "cli/batch.h"
#include "csv/people_csv.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto table = tormela::csv::readPeopleCsv(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    FUZZ_CHECK(table.error.isEmpty() || table.rows.empty());
    int expected = 1;
    for (const auto& row : table.rows) {
        FUZZ_CHECK(row.number == expected++);
        QString refusal;
        const QString name = tormela::cli::outputBaseName(row.fileName, row.number,
                                                          int(table.rows.size()), &refusal);
        FUZZ_CHECK(name.isEmpty() != refusal.isEmpty());
        FUZZ_CHECK(!name.contains(u'/') && !name.contains(u'\\') &&
                   !name.contains(QLatin1String("..")));
    }
    return 0;
}
