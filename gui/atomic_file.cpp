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

// The reason of a write to the file that stopped short: errno, set by the write itself, tells
// more than the file (a full disk rather than "Unknown error").
QString shortWriteReason(const QFileDevice& file, int lastErrno) {
    return lastErrno != 0 ? systemErrorReason(lastErrno) : fileFailureReason(file, lastErrno);
}

// Hands everything written to it on to the file in pieces, each write checked. The file is
// opened unbuffered, so that each piece is one write the check sees.
class CheckedFileStream : public QIODevice {
public:
    static constexpr qsizetype PieceBytes = 64 * 1024;

    explicit CheckedFileStream(QSaveFile& file) : m_file(file) {
        m_piece.reserve(PieceBytes);
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }
    // What is left, handed on; false when a piece could not be written.
    bool finish() {
        return !m_failure && (m_piece.isEmpty() || put(m_piece.constData(), m_piece.size()));
    }
    const std::optional<QString>& failure() const { return m_failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_failure)
            return -1;
        // A piece that is large already (the SVG writer's) goes to the file as it is.
        if (m_piece.isEmpty() && size >= PieceBytes / 2)
            return put(data, size) ? size : -1;
        const qint64 asked = size;
        if (m_piece.size() + size >= PieceBytes && !m_piece.isEmpty()) {
            const qsizetype room = PieceBytes - m_piece.size();
            m_piece.append(data, room);
            data += room;
            size -= room;
            if (!put(m_piece.constData(), m_piece.size()))
                return -1;
            m_piece.clear();
        }
        // Whole pieces go to the file from where they are, without a copy.
        const qint64 whole = size - size % PieceBytes;
        if (whole > 0 && !put(data, whole))
            return -1;
        m_piece.append(data + whole, qsizetype(size - whole));
        return asked;
    }

private:
    bool put(const char* data, qint64 size) {
        errno = 0;
        if (m_file.write(data, size) == size)
            return true;
        m_failure = shortWriteReason(m_file, errno);
        setErrorString(*m_failure);
        return false;
    }

    QSaveFile& m_file;
    QByteArray m_piece;
    std::optional<QString> m_failure;
};

// Checks the target, opens it and, once fill has written the file, makes it the target: the
// steps every atomic write shares. fill returns the reason of its failure.
std::optional<QString>
replaceAtomically(const QString& path, QIODevice::OpenMode mode,
                  std::optional<QFileDevice::Permissions> permissions,
                  const std::function<std::optional<QString>(QSaveFile&)>& fill) {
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
    if (!file.open(mode))
        return fileFailureReason(file, errno);
    // Before a byte is written, so that a private file is never readable by others.
    errno = 0;
    if (permissions && !file.setPermissions(*permissions)) {
        const QString reason = fileFailureReason(file, errno);
        file.cancelWriting();
        return reason;
    }
    if (auto failure = fill(file)) {
        file.cancelWriting();
        return failure;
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
    return replaceAtomically(path, QIODevice::WriteOnly, permissions,
                             [&](QSaveFile& file) -> std::optional<QString> {
                                 // The file is made in memory first: writers such as QPdfWriter and
                                 // libpng's callbacks overlook a short write, and a write past Qt's
                                 // buffer that stops short on a full disk sets no error on the
                                 // file. One checked write then tells the true reason.
                                 QByteArray bytes;
                                 {
                                     QBuffer buffer(&bytes);
                                     buffer.open(QIODevice::WriteOnly);
                                     if (auto encoderError = write(buffer))
                                         return encoderError;
                                 }
                                 errno = 0;
                                 if (file.write(bytes) != bytes.size())
                                     return shortWriteReason(file, errno);
                                 return std::nullopt;
                             });
}

std::optional<QString>
streamFileAtomically(const QString& path,
                     const std::function<std::optional<QString>(QIODevice&)>& write,
                     std::optional<QFileDevice::Permissions> permissions) {
    return replaceAtomically(path, QIODevice::WriteOnly | QIODevice::Unbuffered, permissions,
                             [&](QSaveFile& file) -> std::optional<QString> {
                                 CheckedFileStream stream(file);
                                 const std::optional<QString> encoderError = write(stream);
                                 if (stream.failure())
                                     return stream.failure();
                                 if (encoderError)
                                     return encoderError;
                                 if (!stream.finish())
                                     return stream.failure();
                                 return std::nullopt;
                             });
}

} // namespace tormela::gui
