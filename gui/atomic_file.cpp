// Writing a file atomically with QSaveFile.
#include "gui/atomic_file.h"

#include "gui/gui_texts.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tormela::gui {
namespace {

// QSaveFile words its failures in the system's English, made from the error number. Recover
// the number: errno right after the failing call when it gave that very text, else the
// number whose text it is, else errno all the same (QSaveFile's own checks leave it set).
int errorNumberOf(const QFileDevice& file, int lastErrno) {
    const QString text = file.errorString();
    if (lastErrno != 0 && qt_error_string(lastErrno) == text)
        return lastErrno;
    for (int number = 1; number < 256; ++number)
        if (qt_error_string(number) == text)
            return number;
    return lastErrno;
}

} // namespace

bool writeAll(QIODevice& device, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

QString fileFailureReason(const QFileDevice& file, int lastErrno) {
    const int number = errorNumberOf(file, lastErrno);
    return number != 0 ? systemErrorReason(number) : file.errorString();
}

std::optional<QString>
writeFileAtomically(const QString& path,
                    const std::function<std::optional<QString>(QIODevice&)>& write,
                    std::optional<QFileDevice::Permissions> permissions) {
    const QFileInfo target(path);
    // QSaveFile would write through a link to wherever it points, even where it dangles.
    if (target.isSymLink())
        return symbolicLinkRefusedReason();
    if (target.isDir())
        return folderInTheWayReason();
    // A FIFO or a device would be replaced by a regular file.
    if (target.exists() && !target.isFile())
        return notRegularFileReason();
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fileFailureReason(file, errno);
    // Before a byte is written, so that a private file is never readable by others.
    errno = 0;
    if (permissions && !file.setPermissions(*permissions)) {
        const QString reason = fileFailureReason(file, errno);
        file.cancelWriting();
        return reason;
    }
    // The file is made in memory first: writers such as QPdfWriter and libpng's callbacks
    // overlook a short write, and a write past Qt's buffer that stops short on a full disk
    // sets no error on the file. One checked write then tells the true reason.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (auto encoderError = write(buffer)) {
            file.cancelWriting();
            return encoderError;
        }
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const QString reason =
            errno != 0 ? systemErrorReason(errno) : fileFailureReason(file, errno);
        file.cancelWriting();
        return reason;
    }
    // Qt 6.4's commit() overlooks a failure of its own final flush (a full disk): it would
    // replace the old file with a truncated one and report success. So flush here first,
    // and make sure the data reached the disk; an uncommitted file is discarded.
    errno = 0;
    if (!file.flush())
        return fileFailureReason(file, errno);
#ifdef Q_OS_UNIX
    // Platform code: delayed allocation can report a full disk, and a failing disk its
    // error, only when syncing.
    if (::fsync(file.handle()) != 0)
        return systemErrorReason(errno);
#endif
    errno = 0;
    if (!file.commit())
        return fileFailureReason(file, errno);
    return std::nullopt;
}

} // namespace tormela::gui
