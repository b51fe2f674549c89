// Writing a file atomically: the old file is replaced only by a complete new one.
#pragma once

#include <QFileDevice>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QIODevice;

namespace tormela::gui {

// write fills the device and returns the reason when it fails. Returns the reason of a
// failure; then the previous file is untouched and no temporary file is left behind.
// Every operation of this layer that can fail has this shape: std::nullopt when it worked,
// otherwise the reason in the user's words. A new file gets the permissions given, or else
// what the umask leaves; a file replaced keeps its own unless permissions are given.
std::optional<QString>
writeFileAtomically(const QString& path,
                    const std::function<std::optional<QString>(QIODevice&)>& write,
                    std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The same, for a file too large to be held whole: write's bytes go to the file as they come,
// gathered into pieces of 64 KiB, each handed on in one checked write, as the whole file is
// above. After a failure the device takes nothing more and reports the failure to the writer,
// and it is the reason returned, whatever write returns: a writer that overlooks a failed
// write cannot hide it. The device is written in order only (it is sequential: no seek).
std::optional<QString>
streamFileAtomically(const QString& path,
                     const std::function<std::optional<QString>(QIODevice&)>& write,
                     std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Writes every byte, going on after a short write: a full disk then shows as the device's
// error, not as a write that stopped for no reason. False when the device failed.
bool writeAll(QIODevice& device, const char* data, qint64 size);

// Why an operation on the file failed, in the user's words. lastErrno is errno taken right
// after the failing call (set to 0 before it).
QString fileFailureReason(const QFileDevice& file, int lastErrno);

} // namespace tormela::gui
