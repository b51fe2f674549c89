// Writing people as CSV.
#include "csv/people_csv_writer.h"

#include "csv/people_columns.h"
#include "gui/exact_text.h"

#include <QStringList>

namespace tormela::csv {
namespace {

bool startsLikeAFormula(QStringView text) {
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

// Apostrophes, then what a spreadsheet takes for a formula.
bool looksGuarded(QStringView text) {
    // Counts the leading apostrophes and tests what follows them: "''=1" has two and then "=1", so
    // it is true; "'abc" is false, and "'''" leaves an empty view, also false.
    qsizetype quotes = 0;
    while (quotes < text.size() && text[quotes] == u'\'')
        ++quotes;
    return startsLikeAFormula(text.mid(quotes));
}

// An invalid time gives an empty cell. The text carries neither a zone nor fractions of a second,
// so the file does not keep them.
QString timeText(const QDateTime& time) {
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QString();
}

} // namespace

QString csvField(const QString& text, QChar separator) {
    const bool blankAtEnd = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    if (!blankAtEnd && !text.contains(separator) && !text.contains(QChar('"')) &&
        !text.contains(QChar('\r')) && !text.contains(QChar('\n')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a"b becomes "a""b".
    quoted.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + quoted + QChar('"');
}

QString guardedCell(const QString& text) {
    return looksGuarded(text) ? QChar('\'') + text : text;
}

// What follows the first apostrophe must itself look guarded: "''=1" gives "'=1" and "'=1" gives
// "=1", while "'abc" keeps its apostrophe, which guardedCell() did not add.
QString unguardedCell(const QString& text) {
    return text.startsWith(QChar('\'')) && looksGuarded(QStringView(text).mid(1)) ? text.mid(1)
                                                                                  : text;
}

QByteArray peopleCsv(const QList<PersonRecord>& people, CsvForm form) {
    const bool spreadsheet = form == CsvForm::Spreadsheet;
    const QChar separator = spreadsheet ? QChar(';') : QChar(',');
    // The header and each row walk this one array, so titles and values stay in step. A column
    // added here also needs a case in the switch below, or its cells come out empty.
    const std::array<Column, 7> order =
        spreadsheet
            ? std::array<Column, 7>{SurnameColumn, NameColumn,  PatronymicColumn, DateColumn,
                                    NoteColumn,    AddedColumn, ChangedColumn}
            : std::array<Column, 7>{DateColumn, NameColumn,  PatronymicColumn, SurnameColumn,
                                    NoteColumn, AddedColumn, ChangedColumn};
    QStringList header;
    for (const Column column : order)
        header << QString::fromUtf16(spreadsheet ? ColumnNames[column].title
                                                 : ColumnNames[column].english);
    QString text = header.join(separator) + QStringLiteral("\r\n");
    for (const PersonRecord& record : people) {
        const auto cell = [&](Column column) {
            switch (column) {
            case DateColumn:
                return record.person.date;
            case NameColumn:
                return record.person.name;
            case PatronymicColumn:
                return record.person.patronymic;
            case SurnameColumn:
                return record.person.surname;
            case NoteColumn:
                return record.note;
            case AddedColumn:
                return timeText(record.added);
            case ChangedColumn:
                return timeText(record.changed);
            default:
                return QString();
            }
        };
        QStringList fields;
        // Guarding comes before quoting: once a field is quoted it begins with a quote, and
        // looksGuarded() would no longer see the formula. In the spreadsheet form =a;b becomes
        // '=a;b and then "'=a;b".
        for (const Column column : order)
            fields << csvField(guardedCell(cell(column)), separator);
        text += fields.join(separator) + QStringLiteral("\r\n");
    }
    QByteArray bytes = spreadsheet ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    // toUtf8() would replace a lone surrogate, so the text is encoded by encodedExactly() instead.
    return bytes + gui::encodedExactly(text);
}

} // namespace tormela::csv
