// Reading people from a UTF-8 CSV file with libcsv.
#include "csv/people_csv.h"

#include <QStringDecoder>

#include <array>
#include <csv.h>
#include <optional>

namespace tormela::csv {
namespace {

struct RawRow {
    std::vector<QByteArray> fields;
    const char* quotingError = nullptr;
};

struct Collector {
    std::vector<RawRow> rows;
    RawRow current;
};

void onField(void* data, std::size_t length, void* collector) {
    static_cast<Collector*>(collector)->current.fields.emplace_back(static_cast<const char*>(data),
                                                                    qsizetype(length));
}

void onRowEnd(int, void* collector) {
    auto* c = static_cast<Collector*>(collector);
    c->rows.push_back(std::move(c->current));
    c->current = {};
}

int noSpace(unsigned char) {
    return 0;
}

// Parses strictly by RFC 4180. A row with bad quoting is kept with its error, and reading
// goes on at the next line, so one bad row never hides the others.
std::vector<RawRow> parseCsv(const QByteArray& bytes) {
    Collector collector;
    std::size_t offset = 0;
    const std::size_t size = std::size_t(bytes.size());
    for (;;) {
        csv_parser parser;
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
        csv_set_space_func(&parser, noSpace);
        offset += csv_parse(&parser, bytes.constData() + offset, size - offset, onField, onRowEnd,
                            &collector);
        if (offset < size) {
            csv_free(&parser);
            collector.current.quotingError = "кавычка посреди поля";
            onRowEnd(0, &collector);
            const qsizetype lineEnd = bytes.indexOf('\n', qsizetype(offset));
            if (lineEnd < 0)
                break;
            offset = std::size_t(lineEnd) + 1;
            continue;
        }
        if (csv_fini(&parser, onField, onRowEnd, &collector) != 0) {
            collector.current.quotingError =
                "незакрытая кавычка: строка не дочитана до конца файла";
            onRowEnd(0, &collector);
        }
        csv_free(&parser);
        break;
    }
    return std::move(collector.rows);
}

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

enum Column { DateColumn, NameColumn, PatronymicColumn, SurnameColumn, FileColumn, ColumnCount };
constexpr std::array<const char*, ColumnCount> ColumnNames = {"date", "name", "patronymic",
                                                              "surname", "file"};

PersonRow readRow(int number, const RawRow& raw, const std::array<int, ColumnCount>& columns,
                  std::size_t headerSize) {
    PersonRow row;
    row.number = number;
    if (raw.quotingError) {
        row.error = QString::fromUtf8(raw.quotingError);
        return row;
    }
    if (raw.fields.size() != headerSize) {
        row.error =
            QStringLiteral("полей %1, а в заголовке %2").arg(raw.fields.size()).arg(headerSize);
        return row;
    }
    std::array<QString, ColumnCount> values;
    for (int column = 0; column < ColumnCount; ++column) {
        if (columns[column] < 0)
            continue;
        const auto text = decodeUtf8(raw.fields[std::size_t(columns[column])]);
        if (!text) {
            row.error = QStringLiteral("столбец «%1» не в кодировке UTF-8")
                            .arg(QLatin1String(ColumnNames[column]));
            return row;
        }
        values[column] = *text;
    }
    row.person = {values[DateColumn], values[NameColumn], values[PatronymicColumn],
                  values[SurnameColumn]};
    row.fileName = values[FileColumn];
    return row;
}

} // namespace

PeopleTable readPeopleCsv(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    const std::vector<RawRow> rows = parseCsv(bytes);
    PeopleTable table;
    if (rows.empty()) {
        table.error = QStringLiteral("файл пуст: нет строки заголовка");
        return table;
    }
    const RawRow& header = rows.front();
    if (header.quotingError) {
        table.error =
            QStringLiteral("заголовок не читается: %1").arg(QString::fromUtf8(header.quotingError));
        return table;
    }
    std::array<int, ColumnCount> columns;
    columns.fill(-1);
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const QString name = QString::fromUtf8(header.fields[i]).trimmed().toLower();
        for (int column = 0; column < ColumnCount; ++column)
            if (name == QLatin1String(ColumnNames[column]))
                columns[column] = int(i);
    }
    for (int column = 0; column < FileColumn; ++column) {
        if (columns[column] < 0) {
            table.error = QStringLiteral("в заголовке нет столбца «%1»")
                              .arg(QLatin1String(ColumnNames[column]));
            return table;
        }
    }

    table.rows.reserve(rows.size() - 1);
    for (std::size_t i = 1; i < rows.size(); ++i)
        table.rows.push_back(readRow(int(i), rows[i], columns, header.fields.size()));
    return table;
}

} // namespace tormela::csv
