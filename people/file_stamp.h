// What tells one file from another under the same name: its device and inode, and what tells
// that a file was written: its size and modification time.
#pragma once

#include <QString>

namespace tormela::people {

struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // the inode's change time, which no program can set back

    bool sameFile(const FileStamp& other) const {
        return exists == other.exists && device == other.device && inode == other.inode;
    }
    bool sameContentStamp(const FileStamp& other) const {
        return sameFile(other) && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs;
    }
};

// The file the path names now (links followed, as SQLite opens it).
FileStamp stampOf(const QString& path);

// Whether another process holds a lock on the file, as every SQLite connection to a WAL
// database does while it is open. Where the system does not tell, true.
bool lockedByAnotherProcess(const FileStamp& file);

} // namespace tormela::people
