// The register's tables, by version, and bringing an earlier file to the current version.
#pragma once

#include "people/sqlite_failure.h"

#include <QString>
#include <QStringList>

#include <optional>

class QSqlDatabase;

namespace tormela::people {

// The version kept in the file's user_version.
constexpr int SchemaVersion = 2;

// What a new file is made with, before its user_version is set.
const QStringList& createSchemaStatements();

// Run inside a write transaction: reads the file's version and brings it to the current one.
// *version is the version found (or the current one once migrated); *foreign is set for an
// unversioned file that holds tables of another program, which is left as it is. now (ms since
// the epoch, UTC) stands for times the earlier version did not keep.
std::optional<SqlFailure> migrateSchema(QSqlDatabase& db, qint64 now, int* version, bool* foreign);

// The columns of the people table in the given version, in order; empty for an unknown one.
QStringList peopleColumns(int version);

// Every person as id, date, name, patronymic, surname, note (texts as blobs), added, changed
// (ms since the epoch, UTC), in the order they were added.
QString selectPeopleSql(int version);

} // namespace tormela::people
