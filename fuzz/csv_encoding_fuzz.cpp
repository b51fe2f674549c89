// Files joined from rows saved in UTF-8, in Windows-1251 and as raw bytes: every row is read
// or refused by itself, whatever its neighbours hold. A UTF-8 row is always read exactly; a
// Windows-1251 row is read exactly, or refused, or (when its bytes happen to be valid UTF-8)
// read as that UTF-8; a row read from raw bytes gives back its bytes in UTF-8 or
// Windows-1251, so nothing was replaced or dropped; a refused row says so by its encoding.
#include "csv/csv_texts.h"
#include "csv/people_csv.h"
#include "fuzz/fuzz_input.h"
#include "gui/exact_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

using tormela::csv::PeopleTable;
using tormela::csv::readPeopleCsv;

enum Kind { Utf8, Windows1251, Raw };

struct Row {
    Kind kind;
    QString text;    // what was written, for Utf8 and Windows1251
    QByteArray name; // the bytes of the name field
};

// Letters a name may hold in either encoding, Ё and ё among them, and a few signs.
const QString Alphabet =
    QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъ"
                   "ыьэюяAZaz09 .-");

QByteArray windows1251(const QString& text) {
    static QStringEncoder encoder("windows-1251", QStringEncoder::Flag::Stateless);
    encoder.resetState();
    return encoder(text);
}

// Rows are separated by 0xFF; a row's first byte gives its kind, the others its letters
// (or, for raw bytes, the bytes, the CSV's own signs made harmless).
std::vector<Row> rowsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<Row> rows;
    std::size_t i = 0;
    while (i < size && rows.size() < 64) {
        Row row{Kind(data[i++] % 3), {}, {}};
        for (; i < size && data[i] != 0xFF; ++i) {
            if (row.kind == Raw) {
                const char c = char(data[i]);
                // The CSV's signs, and the apostrophe that guards a spreadsheet's cell.
                row.name += c == ',' || c == '"' || c == '\n' || c == '\r' || c == '\'' ? 'x' : c;
            } else {
                row.text += Alphabet[data[i] % Alphabet.size()];
            }
        }
        ++i;
        if (row.kind == Utf8)
            row.name = row.text.toUtf8();
        else if (row.kind == Windows1251)
            row.name = windows1251(row.text);
        rows.push_back(std::move(row));
    }
    return rows;
}

QByteArray fileOf(const std::vector<Row>& rows) {
    QByteArray csv = "date,name,patronymic,surname\n";
    for (const Row& row : rows)
        csv += "1.1.1," + row.name + ",B," + row.name + '\n';
    return csv;
}

// UTF-8 as the reader takes it: a leading U+FEFF in a field is a letter, and a lone
// surrogate written as its code point (as the register's export writes it) is that unit.
std::optional<QString> decodedUtf8(const QByteArray& bytes) {
    bool valid = false;
    QString text = tormela::gui::decodedExactly(bytes, QStringConverter::Utf8, &valid);
    if (!valid)
        return std::nullopt;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Row> rows = rowsOf(data, size);
    const PeopleTable table = readPeopleCsv(fileOf(rows));
    FUZZ_CHECK(table.error.isEmpty());
    FUZZ_CHECK(table.rows.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& written = rows[i];
        const auto& read = table.rows[i];
        FUZZ_CHECK(read.line == tormela::csv::LineNumber(i) + 2);
        FUZZ_CHECK(read.error.isEmpty() || read.error == tormela::csv::texts::badEncoding());
        if (read.error.isEmpty()) {
            FUZZ_CHECK(read.person.name == read.person.surname);
            FUZZ_CHECK(read.person.patronymic == u"B");
        }
        const std::optional<QString> asUtf8 = decodedUtf8(written.name);
        switch (written.kind) {
        case Utf8:
            FUZZ_CHECK(read.error.isEmpty() && read.person.name == written.text);
            break;
        case Windows1251:
            FUZZ_CHECK(!read.error.isEmpty() || read.person.name == written.text ||
                       (asUtf8 && read.person.name == *asUtf8));
            break;
        case Raw:
            FUZZ_CHECK(!read.error.isEmpty() ||
                       tormela::gui::encodedExactly(read.person.name) == written.name ||
                       windows1251(read.person.name) == written.name);
            break;
        }
        // Valid UTF-8 is never refused nor read otherwise.
        if (asUtf8)
            FUZZ_CHECK(read.error.isEmpty() && read.person.name == *asUtf8);
        // The row alone reads the same: its neighbours do not sway it.
        const PeopleTable alone = readPeopleCsv(fileOf({written}));
        FUZZ_CHECK(alone.rows.size() == 1);
        FUZZ_CHECK(alone.rows[0].error == read.error && alone.rows[0].person == read.person);
    }
    return 0;
}
