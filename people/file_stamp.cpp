// Telling files apart, and telling whether one was written. Only stat(): opening and closing
// a file SQLite holds would drop its locks on it.
#include "people/file_stamp.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace tormela::people {

FileStamp stampOf(const QString& path) {
    FileStamp stamp;
#ifdef Q_OS_UNIX
    // Platform code: Qt gives no inode number.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.changedNs = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
#else
    const QFileInfo info(path);
    stamp.exists = info.exists();
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

bool lockedByAnotherProcess(const FileStamp& file) {
#ifdef Q_OS_LINUX
    // Platform code: the kernel lists every POSIX lock, "1: POSIX ADVISORY READ <pid>
    // <major>:<minor>:<inode> <start> <end>", device numbers in hexadecimal.
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    const QByteArray device =
        QByteArray::number(quint64(major(dev_t(file.device))), 16).rightJustified(2, '0') + ':' +
        QByteArray::number(quint64(minor(dev_t(file.device))), 16).rightJustified(2, '0') + ':' +
        QByteArray::number(file.inode);
    for (QByteArray line = locks.readLine(); !line.isEmpty(); line = locks.readLine()) {
        QList<QByteArray> fields = line.simplified().split(' ');
        fields.removeAll("->"); // a process waiting for the lock before it
        if (fields.size() >= 6 && fields[5] == device && fields[4] != self)
            return true;
    }
    return false;
#else
    Q_UNUSED(file);
    return true;
#endif
}

} // namespace tormela::people
