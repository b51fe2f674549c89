// The report for a client on A4 pages.
#include "gui/client_report.h"

#include "gui/explanation_text.h"
#include "gui/figure_export.h"
#include "gui/figure_page.h"
#include "gui/fonts.h"
#include "gui/gui_texts.h"
#include "gui/pdf_file.h"
#include "gui/text_cut.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace tormela::gui {
namespace {

// A long input would fill hundreds of pages that no client reads: each text lists its first
// characters and says how many more there are, the sequence and the pairs are cut likewise,
// and the report says where the whole explanation is. Ordinary names fit in two pages.
constexpr ExplanationLimits ReportLimits{100, 3000, 1000, 200};

constexpr qreal MillimetresPerInch = 25.4;
constexpr qreal FooterMm = 8;

bool isCut(const Explanation& explanation) {
    for (const auto& part : explanation.Parts)
        if (qsizetype(part.size()) > ReportLimits.characters)
            return true;
    const auto digits = qsizetype(explanation.DigitSequence.size());
    // A heading's text is cut with the characters: a longer text has more characters too.
    return digits > ReportLimits.sequence || digits - 1 > ReportLimits.pairs;
}

QString paragraph(const QString& text, bool bold = false) {
    return QStringLiteral("<p style=\"margin:0%1\">%2</p>")
        .arg(bold ? QStringLiteral("; font-weight:bold") : QString(), text.toHtmlEscaped());
}

// The note's first lines and characters, cut as the lists are: "…" and its whole length.
QString shownNote(const QString& note) {
    qsizetype end = -1;
    for (qsizetype line = 0; line < ReportNoteLines; ++line)
        if ((end = note.indexOf(u'\n', end + 1)) < 0)
            break;
    const QString shown = cutToUnits(end < 0 ? note : note.left(end), ReportNoteCharacters);
    // Line breaks and spaces after the last line shown are no part of the note lost.
    return QStringView(note).sliced(shown.size()).trimmed().isEmpty() ? shown
                                                                      : cutText(shown, note.size());
}

QString reportHtml(const ExplanationDocument& document, const ClientReport& report, bool cut) {
    QString html = QStringLiteral("<h2>%1</h2>").arg(document.title.toHtmlEscaped());
    if (cut)
        html += paragraph(reportCutNote(), true);
    for (const ExplanationSection& section : document.sections) {
        html += QStringLiteral("<h3>%1</h3>").arg(section.heading.toHtmlEscaped());
        // What gave nothing is marked by a sign and in bold: the page may be printed grey.
        for (const ExplanationLine& line : section.lines)
            html +=
                line.marked ? paragraph(gaveNothingMark() + line.text, true) : paragraph(line.text);
    }
    if (report.note && !report.note->trimmed().isEmpty()) {
        html += QStringLiteral("<h3>%1</h3>").arg(reportNoteHeading().toHtmlEscaped());
        for (const QString& line : shownNote(*report.note).split(u'\n'))
            html += paragraph(line);
    }
    return html;
}

} // namespace

std::optional<QString> paintClientReport(QPagedPaintDevice& device, const ClientReport& report) {
    const auto explanation = Explain(report.figure);
    if (!explanation)
        return reportWithoutFigureReason();

    // The explanation laid out in the device's own resolution, so that point sizes are the
    // paper's, broken into pages of the printable area less a footer.
    QTextDocument text;
    text.documentLayout()->setPaintDevice(&device);
    QFont font(installedFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(10);
    text.setDefaultFont(font);
    text.setDocumentMargin(0);
    // A digit sequence is one long word: it is broken where the line ends.
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text.setDefaultTextOption(wrapping);
    const qreal perMm = device.logicalDpiY() / MillimetresPerInch;
    const QSizeF page(device.width(), device.height() - FooterMm * perMm);
    text.setPageSize(page);
    text.setHtml(
        reportHtml(explanationDocument(*explanation, personOf(report.figure), ReportLimits), report,
                   isCut(*explanation)));

    const int total = text.pageCount() + 1;
    QPainter painter;
    if (!painter.begin(&device))
        return pageNotPaintedReason();
    if (auto error = paintFigurePage(painter, device, report.figure))
        return error;
    painter.setPen(Qt::black);
    const auto footer = [&](int number) {
        painter.setFont(font);
        painter.drawText(QRectF(0, page.height(), page.width(), FooterMm * perMm),
                         Qt::AlignRight | Qt::AlignBottom, reportPageNumber(number, total));
    };
    footer(1);
    for (int i = 0; i + 1 < total; ++i) {
        if (!device.newPage())
            return pageNotPaintedReason();
        painter.save();
        painter.translate(0, -i * page.height());
        text.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
        footer(i + 2);
    }
    if (!painter.end())
        return pageNotPaintedReason();
    return std::nullopt;
}

std::optional<QString> writeClientReportPdf(const QString& path, const ClientReport& report) {
    const Person person = personOf(report.figure);
    return writePdfFile(
        path, a4PageLayout(),
        reportTitle(person.date, person.name, person.patronymic, person.surname),
        [&](QPagedPaintDevice& device) { return paintClientReport(device, report); });
}

} // namespace tormela::gui
