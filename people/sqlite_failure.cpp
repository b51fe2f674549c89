// SQLite's result codes in the user's words.
#include "people/sqlite_failure.h"

#include "people/people_texts.h"

#include <QSqlError>

namespace tormela::people {
namespace {

// Primary result codes from sqlite3.h; Qt turns on extended codes, whose low byte is these.
enum SqliteCode {
    SqlitePerm = 3,
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteNoMem = 7,
    SqliteReadOnly = 8,
    SqliteIoErr = 10,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteCantOpen = 14,
    SqliteTooBig = 18,
    SqliteAuth = 23,
    SqliteNotADb = 26,
};

} // namespace

// Keeps the low byte of the native code, so that an extended code becomes its primary one: 266 (a
// failed read) & 0xff = 10, SqliteIoErr. A code that is empty or not a number gives 0, which
// matches neither the three predicates below nor a case of reasonOf, so that its text is shown
// instead.
SqlFailure failureOf(const QSqlError& error) {
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return {numeric ? (code & 0xff) : 0,
            error.databaseText().isEmpty() ? error.driverText() : error.databaseText()};
}

bool isDamage(const SqlFailure& failure) {
    return failure.code == SqliteCorrupt || failure.code == SqliteNotADb;
}

bool isBusy(const SqlFailure& failure) {
    return failure.code == SqliteBusy || failure.code == SqliteLocked;
}

bool isStorageFailure(const SqlFailure& failure) {
    return failure.code == SqliteFull || failure.code == SqliteIoErr;
}

// Codes that need the same words share a case. Only the default passes failure.text on, so a code
// without a case here, 0 included, still reaches the user with the text that failureOf kept.
QString reasonOf(const SqlFailure& failure) {
    switch (failure.code) {
    case SqliteFull:
        return texts::diskFull();
    case SqliteReadOnly:
        return texts::fileReadOnly();
    case SqliteBusy:
    case SqliteLocked:
        return texts::busy();
    case SqliteIoErr:
        return texts::inputOutput();
    case SqliteCorrupt:
    case SqliteNotADb:
        return texts::damagedReason();
    case SqliteCantOpen:
        return texts::cannotOpenReason();
    case SqlitePerm:
    case SqliteAuth:
        return texts::noPermission();
    case SqliteNoMem:
        return texts::outOfMemory();
    case SqliteTooBig:
        return texts::tooBig();
    default:
        return texts::otherDatabaseError(failure.text);
    }
}

} // namespace tormela::people
