// Writing a file atomically with QSaveFile.
#include "gui/atomic_file.h"

#include "gui/gui_texts.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tormela::gui {

std::optional<QString>
writeFileAtomically(const QString& path,
                    const std::function<std::optional<QString>(QIODevice&)>& write) {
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
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (auto error = write(file)) {
        file.cancelWriting();
        return error;
    }
    // Qt 6.4's commit() overlooks a failure of its own final flush (a full disk): it would
    // replace the old file with a truncated one and report success. So flush here first,
    // and make sure the data reached the disk; an uncommitted file is discarded.
    if (!file.flush())
        return file.errorString();
#ifdef Q_OS_UNIX
    // Platform code: delayed allocation can report a full disk only when syncing.
    if (::fsync(file.handle()) != 0)
        return qt_error_string(errno);
#endif
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace tormela::gui
