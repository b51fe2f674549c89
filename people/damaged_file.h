// Moving a register that cannot be used out of the way, keeping every byte of it.
#pragma once

#include "people/outcome.h"

#include <QDateTime>
#include <QString>

namespace tormela::people {

// Renames the file with its -wal, -shm and -journal to "<path>.повреждён-YYYYMMDD-HHMMSS"
// (now in local time; "-2", "-3"... when that name is taken); nothing is deleted, and nothing
// is left half moved. Returns the new name. The file must be closed.
Result<QString> moveFileAside(const QString& path, const QDateTime& now);

} // namespace tormela::people
