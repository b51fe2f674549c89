// Moving a damaged register aside.
#include "people/damaged_file.h"

#include "people/people_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tormela::people {

// Sets a database file and its companions aside under a free, time-stamped name, using renames
// alone. The target is settled first, then the companions move, and the main file goes last. When
// a rename fails, the companions already moved are renamed back and the reason is returned.
Result<QString> moveFileAside(const QString& path, const QDateTime& now) {
    Result<QString> result;
    const QString stamp = now.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QChar('.') + texts::damagedSuffix() + QChar('-') + stamp;
    const QStringList companions = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                    QStringLiteral("-journal")};
    // A leftover companion also makes a name taken: QFile::rename does not overwrite, and a stray
    // -wal would end up beside the wrong file.
    const auto taken = [&](const QString& name) {
        if (QFileInfo::exists(name))
            return true;
        for (const QString& companion : companions)
            if (QFileInfo::exists(name + companion))
                return true;
        return false;
    };
    QString target = base;
    for (int n = 2; taken(target); ++n)
        target = base + QChar('-') + QString::number(n);

    // The companions go first: a -wal left beside a new, empty file would be read into it.
    QStringList moved;
    const auto undo = [&] {
        for (const QString& companion : moved)
            QFile::rename(target + companion, path + companion);
    };
    for (const QString& companion : companions) {
        // Companions exist only in some states of the database, so a missing one is no failure.
        if (!QFileInfo::exists(path + companion))
            continue;
        if (!QFile::rename(path + companion, target + companion)) {
            undo();
            result.ok = false;
            result.reason = texts::moveAsideFailed(path + companion, target + companion);
            return result;
        }
        moved.append(companion);
    }
    // A path that names no file fails here too, after any companions have moved, so they are put
    // back.
    if (!QFile::rename(path, target)) {
        undo();
        result.ok = false;
        result.reason = texts::moveAsideFailed(path, target);
        return result;
    }
    result.value = target;
    return result;
}

} // namespace tormela::people
