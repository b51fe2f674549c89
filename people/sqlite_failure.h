// A failed SQLite statement, and its reason in the user's words.
#pragma once

#include <QString>

class QSqlError;

namespace tormela::people {

// SQLite's primary result code and the driver's text.
struct SqlFailure {
    int code = 0;
    QString text;
};

SqlFailure failureOf(const QSqlError& error);

// Not a database, or a damaged one: the file may be moved aside.
bool isDamage(const SqlFailure& failure);
// Another connection holds a lock: worth trying again.
bool isBusy(const SqlFailure& failure);
// The disk failed to give room or to write: a full disk, or an input/output error.
bool isStorageFailure(const SqlFailure& failure);

QString reasonOf(const SqlFailure& failure);

} // namespace tormela::people
