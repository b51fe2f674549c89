// The register's tables and their migration.
#include "people/register_schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tormela::people {
namespace {

// Serves new files and the migration alike, and has to stay above MigrateFrom1, which copies it
// during static initialisation. Files already at SchemaVersion never run it again, so a changed
// column also needs a new version and steps that lead to it.
const QString CreatePeople = QStringLiteral("CREATE TABLE people ("
                                            " id INTEGER PRIMARY KEY,"
                                            " date TEXT NOT NULL,"
                                            " name TEXT NOT NULL,"
                                            " patronymic TEXT NOT NULL,"
                                            " surname TEXT NOT NULL,"
                                            " note TEXT NOT NULL DEFAULT '',"
                                            " added INTEGER NOT NULL,"   // ms since the epoch, UTC
                                            " changed INTEGER NOT NULL," // ms since the epoch, UTC
                                            " UNIQUE (date, name, patronymic, surname))");

// The first schema had no note, no changed time and no unique key: the same four texts could
// be there more than once, with the time added as SQLite's CURRENT_TIMESTAMP text (UTC).
// Duplicates become one row that keeps the first id, the first added and the last time.
const QStringList MigrateFrom1 = {
    QStringLiteral("ALTER TABLE people RENAME TO people_v1"),
    CreatePeople,
    QStringLiteral("INSERT INTO people (id, date, name, patronymic, surname, note, added, changed)"
                   " SELECT MIN(id), date, name, patronymic, surname, '', MIN(t), MAX(t) FROM"
                   " (SELECT id, COALESCE(date, '') AS date, COALESCE(name, '') AS name,"
                   "  COALESCE(patronymic, '') AS patronymic, COALESCE(surname, '') AS surname,"
                   "  COALESCE(CAST(strftime('%s', added) AS INTEGER) * 1000, :now) AS t"
                   "  FROM people_v1)"
                   " GROUP BY date, name, patronymic, surname"),
    QStringLiteral("DROP TABLE people_v1"),
};

} // namespace

const QStringList& createSchemaStatements() {
    static const QStringList statements = {CreatePeople};
    return statements;
}

// Starts no transaction: the caller needs one, or a failing step leaves the earlier ones in the
// file. *foreign is written only for version 0, so it must be set beforehand. Success with
// *foreign true means that nothing was changed.
std::optional<SqlFailure> migrateSchema(QSqlDatabase& db, qint64 now, int* version, bool* foreign) {
    QSqlQuery step(db);
    if (!step.exec(QStringLiteral("PRAGMA user_version")) || !step.next())
        return failureOf(step.lastError());
    *version = step.value(0).toInt();
    step.finish();
    if (*version >= SchemaVersion)
        return std::nullopt;
    // Rows 3 and 7 with the same four texts, added at 1000 and 5000 ms, become one row: id 3,
    // added 1000, changed 5000.
    QStringList steps = MigrateFrom1;
    if (*version == 0) {
        // SQLite reports version 0 both for an empty file and for one whose program never set it;
        // a single table, index or view is enough to count as foreign.
        if (!step.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !step.next())
            return failureOf(step.lastError());
        *foreign = step.value(0).toInt() > 0;
        step.finish();
        if (*foreign)
            return std::nullopt;
        steps = createSchemaStatements();
    }
    for (const QString& sql : steps) {
        // Prepared one at a time because the INSERT names people_v1, which exists only after the
        // first step has run.
        if (!step.prepare(sql))
            return failureOf(step.lastError());
        // In milliseconds like the stored times; it stands in for an added time that strftime()
        // cannot read.
        if (sql.contains(QStringLiteral(":now")))
            step.bindValue(QStringLiteral(":now"), now);
        if (!step.exec())
            return failureOf(step.lastError());
    }
    if (!step.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)))
        return failureOf(step.lastError());
    *version = SchemaVersion;
    return std::nullopt;
}

// Lists the columns in table order and has to change together with CreatePeople.
QStringList peopleColumns(int version) {
    switch (version) {
    case 1:
        return {"id", "date", "name", "patronymic", "surname", "added"};
    case SchemaVersion:
        return {"id", "date", "name", "patronymic", "surname", "note", "added", "changed"};
    default:
        return {};
    }
}

// Both forms give eight columns in the same places, so one reader serves both; version 1 gets an
// empty note and its added time twice. The casts hand over the stored bytes undecoded: "А" is D0
// 90 in a UTF-8 file but 10 04 in a UTF-16LE one.
QString selectPeopleSql(int version) {
    if (version == 1)
        return QStringLiteral("SELECT id, CAST(date AS BLOB), CAST(name AS BLOB),"
                              " CAST(patronymic AS BLOB), CAST(surname AS BLOB), X'',"
                              " CAST(strftime('%s', added) AS INTEGER) * 1000,"
                              " CAST(strftime('%s', added) AS INTEGER) * 1000"
                              " FROM people ORDER BY id");
    return QStringLiteral("SELECT id, CAST(date AS BLOB), CAST(name AS BLOB),"
                          " CAST(patronymic AS BLOB), CAST(surname AS BLOB), CAST(note AS BLOB),"
                          " added, changed FROM people ORDER BY id");
}

} // namespace tormela::people
