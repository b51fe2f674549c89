// PDF files made in memory and written atomically: Save as, the comparison, printing to a
// file and the report all write theirs so.
#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace tormela::gui {

// Paints the pages on a device not yet painted on. Returns the reason of a failure.
using PagePainter = std::function<std::optional<QString>(QPagedPaintDevice&)>;

// An A4 page with the margins of PDF files and printouts alike.
QPageLayout a4PageLayout();

// The pages painted into a PDF of the given layout and title, then written atomically:
// the old file stays unless the whole new one reached the disk. Returns the reason of a
// failure.
std::optional<QString> writePdfFile(const QString& path, const QPageLayout& layout,
                                    const QString& title, const PagePainter& paint);

} // namespace tormela::gui
