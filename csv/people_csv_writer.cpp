// Writing people as CSV.
#include "csv/people_csv_writer.h"

#include <QStringList>

namespace tormela::csv {

QString csvField(const QString& text) {
    const bool blankAtEnd = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    if (!blankAtEnd && !text.contains(QChar(',')) && !text.contains(QChar('"')) &&
        !text.contains(QChar('\r')) && !text.contains(QChar('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + quoted + QChar('"');
}

QByteArray peopleCsv(const QList<gui::Person>& people) {
    QString text = QStringLiteral("date,name,patronymic,surname\r\n");
    for (const gui::Person& person : people) {
        text += QStringList{csvField(person.date), csvField(person.name),
                            csvField(person.patronymic), csvField(person.surname)}
                    .join(QChar(','));
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace tormela::csv
