// Making folders and finding the user's folders.
#include "gui/folders.h"

#include "gui/gui_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>

namespace tormela::gui {

std::optional<QString> makeFolder(const QString& path, QFileDevice::Permissions permissions) {
    // The missing folders from the top down, so that each one is made with the permissions
    // asked for (QDir::mkpath would give the ones above the last the umask's).
    QStringList missing;
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString& folder : missing) {
        errno = 0;
        const bool made = permissions ? QDir().mkdir(folder, permissions) : QDir().mkdir(folder);
        // Another process may have made it in the meantime.
        if (!made && !QFileInfo(folder).isDir())
            return systemErrorReason(errno != 0 ? errno : EACCES);
    }
    if (!QFileInfo(path).isDir())
        return systemErrorReason(QFileInfo(path).exists() ? ENOTDIR : EACCES);
    return std::nullopt;
}

std::optional<QString> makePrivateFolder(const QString& path) {
    return makeFolder(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString picturesFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString suggestedSaveFolder() {
    const QString pictures = picturesFolder();
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace tormela::gui
