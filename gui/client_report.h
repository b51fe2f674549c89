// The report for a client on A4 pages: the figure's page as Save as writes it, then the whole
// explanation, and the register's note when the person is kept. A PDF file and a printer get
// the same pages, their text as text.
#pragma once

#include "core/figure.h"

#include <QString>

#include <optional>

class QPagedPaintDevice;

namespace tormela::gui {

// The register's note is cut like the explanation's long texts. A note on a client is a few
// lines; ten thousand characters are two pages of prose and two hundred lines three pages of
// short ones, so a real note is printed whole, while a pasted book no longer takes hundreds
// of pages and seconds to lay out.
inline constexpr qsizetype ReportNoteCharacters = 10000;
inline constexpr qsizetype ReportNoteLines = 200;

struct ClientReport {
    const Figure& figure;
    std::optional<QString> note; // none: the person is not in the register
};

// Paints the report on a device not yet painted on. Returns the reason of a failure.
std::optional<QString> paintClientReport(QPagedPaintDevice& device, const ClientReport& report);

// The report as a PDF file, made in memory and written atomically.
std::optional<QString> writeClientReportPdf(const QString& path, const ClientReport& report);

} // namespace tormela::gui
