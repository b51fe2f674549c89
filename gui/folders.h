// The folders the programs write into: made when missing, and where the user's files go.
#pragma once

#include <QFileDevice>
#include <QString>

#include <optional>

namespace tormela::gui {

// Makes a folder and the folders above it that are missing, each with the given permissions
// (the default: what the umask leaves). Returns the reason of a failure in the user's words.
std::optional<QString> makeFolder(const QString& path, QFileDevice::Permissions permissions = {});

// The same, each new folder for its owner only (0700): for folders that hold private data.
std::optional<QString> makePrivateFolder(const QString& path);

// The user's pictures folder, or the home folder where the system names none.
QString picturesFolder();

// Where the dialogs start: the pictures folder where it exists, else the home folder, never
// the working folder.
QString suggestedSaveFolder();

} // namespace tormela::gui
