// The user-visible texts of the client register. Every text passes through Qt's translation
// functions under the context "tormela::people".
#pragma once

#include <QString>

namespace tormela::people::texts {

// Why the register is only readable, or cannot be used at all.
QString readOnlyFile(const QString& path);
QString readOnlyFolder(const QString& path);
QString readOnlyStorage(const QString& path, const QString& reason); // a full or failing disk
QString journalUnreadable(const QString& path); // a journal beside it, in a read-only folder
QString newerVersion(const QString& path, int version);
QString damaged(const QString& path);
QString notARegister(const QString& path);
QString cannotCreateFolder(const QString& folder);
QString cannotCreateFile(const QString& path, const QString& reason);
QString cannotOpen(const QString& path, const QString& reason);
QString notAFile(const QString& path);
QString driverMissing();
QString notOpen();
QString unknownVersion(const QString& path, int version);

// The file, or its journal, is no longer the one the register opened.
QString fileRemoved(const QString& path);
QString fileReplaced(const QString& path);
QString journalReplaced(const QString& path);
QString reopened(const QString& path);
QString reopenFailed(const QString& reason);

// A change or a read that failed, with the reason from the database below.
QString changeRefused(const QString& path, const QString& reason);
QString readFailed(const QString& path, const QString& reason);
QString writeRefusedReadOnly(const QString& why);
QString personMissing();
QString moveAsideFailed(const QString& from, const QString& to);

// The reasons behind a database error.
QString diskFull();
QString fileReadOnly();
QString folderReadOnlyReason();
QString busy();
QString inputOutput();
QString damagedReason();
QString cannotOpenReason();
QString noPermission();
QString outOfMemory();
QString tooBig();
QString otherDatabaseError(const QString& databaseText);

// The suffix of a file moved aside, before its date and time.
QString damagedSuffix();

} // namespace tormela::people::texts
