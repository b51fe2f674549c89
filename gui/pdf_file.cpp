// PDF files made in memory and written atomically.
#include "gui/pdf_file.h"

#include "gui/atomic_file.h"
#include "gui/figure_page.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QPdfWriter>

namespace tormela::gui {

QPageLayout a4PageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm),
                       QPageLayout::Millimeter);
}

std::optional<QString> writePdfFile(const QString& path, const QPageLayout& layout,
                                    const QString& title, const PagePainter& paint) {
    // writeFileAtomically hands a device in memory: QPdfWriter overlooks failed writes.
    return writeFileAtomically(path, [&](QIODevice& device) -> std::optional<QString> {
        QPdfWriter writer(&device);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        return paint(writer);
    });
}

} // namespace tormela::gui
