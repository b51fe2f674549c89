// The user-visible texts of the CSV layer.
#include "csv/csv_texts.h"

#include <QCoreApplication>

namespace tormela::csv::texts {
// Looks up a Russian source sentence in the "tormela::csv" translation context at the moment of
// the call, then puts the caller's values into its numbered places. The functions share no state
// and can be called in any order. The source sentence is also the lookup key, so rewording it here
// detaches existing translations, and the Russian text is shown until they are updated.
QString emptyFile() {
    return QCoreApplication::translate("tormela::csv", "файл пуст: нет строки заголовка");
}
// Both names go in through one arg call, so a percent sign and digit inside the first name is not
// taken for a place to fill.
QString missingColumn(const QString& english, const QString& russian) {
    return QCoreApplication::translate("tormela::csv", "в заголовке нет столбца «%1» («%2»)")
        .arg(english, russian);
}
// Positions are shown as passed, with nothing added: 2 and 5 read "2-м и 5-м", so callers count
// columns from 1.
QString columnTwice(const QString& name, int firstPosition, int secondPosition) {
    return QCoreApplication::translate("tormela::csv",
                                       "столбец «%1» указан в заголовке дважды: %2-м и %3-м")
        .arg(name)
        .arg(firstPosition)
        .arg(secondPosition);
}
QString headerUnreadable(const QString& reason) {
    return QCoreApplication::translate("tormela::csv", "заголовок не читается: %1").arg(reason);
}
QString quoteInsideField() {
    return QCoreApplication::translate("tormela::csv", "кавычка посреди поля");
}
QString unclosedQuote(qint64 line) {
    return QCoreApplication::translate(
               "tormela::csv",
               "кавычка, открытая в строке %1, не закрыта до конца файла; остаток файла не "
               "прочитан")
        .arg(line);
}
QString recordTooLong(qint64 limitBytes) {
    // Whole mebibytes are shown as such, so the shift loses nothing: 1048576 gives "1 МиБ", while
    // 1500000 stays "1500000 байт".
    const QString limit =
        limitBytes % (1 << 20) == 0
            ? QCoreApplication::translate("tormela::csv", "%1 МиБ").arg(limitBytes >> 20)
            : QCoreApplication::translate("tormela::csv", "%1 байт").arg(limitBytes);
    return QCoreApplication::translate("tormela::csv",
                                       "запись длиннее %1; остаток файла не прочитан")
        .arg(limit);
}
// The record's own count comes first, the header's second; swapping them would still compile.
QString fieldCount(qsizetype fields, qsizetype headerFields) {
    return QCoreApplication::translate("tormela::csv", "полей %1, а в заголовке %2")
        .arg(fields)
        .arg(headerFields);
}
QString badEncoding() {
    return QCoreApplication::translate("tormela::csv", "неверная кодировка");
}
QString unknownEncoding() {
    return QCoreApplication::translate("tormela::csv",
                                       "кодировка Windows-1251 недоступна в этой системе");
}
QString readError(const QString& reason) {
    return QCoreApplication::translate("tormela::csv",
                                       "ошибка чтения: %1; остаток файла не прочитан")
        .arg(reason);
}

} // namespace tormela::csv::texts
