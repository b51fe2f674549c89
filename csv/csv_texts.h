// The user-visible texts of the CSV layer, in one place; they translate under the context
// "tormela::csv". Line numbers are the file's own: the header is line 1.
#pragma once

#include <QString>

namespace tormela::csv::texts {

QString emptyFile();
QString missingColumn(const QString& english, const QString& russian);
QString columnTwice(const QString& name, int firstPosition, int secondPosition);
QString headerUnreadable(const QString& reason);
QString quoteInsideField();
QString unclosedQuote(qint64 line);
QString recordTooLong(qint64 limitBytes);
QString fieldCount(qsizetype fields, qsizetype headerFields);
QString badEncoding(); // a record's bytes are not text in its encoding
QString unknownEncoding();
QString readError(const QString& reason);

} // namespace tormela::csv::texts
