// The register's export read back on any texts: both forms give every text and note again
// unit for unit, in one row per person, whatever the texts hold (separators, quotes, line
// breaks, formula signs, apostrophes, lone surrogates, byte-order marks).
#include "csv/people_csv.h"
#include "csv/people_csv_writer.h"
#include "fuzz/fuzz_input.h"
#include "gui/text_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two people of five texts each.
    const std::vector<std::u16string> texts = tormela::fuzz::Texts(data, size, 10);
    QList<tormela::csv::PersonRecord> records;
    for (std::size_t p = 0; p < 2; ++p) {
        const auto at = [&](std::size_t i) { return tormela::gui::toQString(texts[p * 5 + i]); };
        records.append({{at(0), at(1), at(2), at(3)}, at(4), {}, {}});
    }
    for (const auto form : {tormela::csv::CsvForm::Spreadsheet, tormela::csv::CsvForm::Plain}) {
        const QByteArray bytes = tormela::csv::peopleCsv(records, form);
        const tormela::csv::PeopleTable table = tormela::csv::readPeopleCsv(bytes);
        FUZZ_CHECK(table.error.isEmpty());
        FUZZ_CHECK(table.unknownColumns.isEmpty());
        FUZZ_CHECK(table.rows.size() == 2);
        for (std::size_t p = 0; p < table.rows.size(); ++p) {
            const tormela::csv::PersonRow& row = table.rows[p];
            FUZZ_CHECK(row.error.isEmpty());
            FUZZ_CHECK(row.person == records[qsizetype(p)].person);
            FUZZ_CHECK(row.note == records[qsizetype(p)].note);
        }
    }
    return 0;
}
