// The figure's page and the report for a client, for any four texts and any note, painted
// into PDFs in memory: each a whole PDF (its header, its trailer, its pages counted alike in
// the page tree and the page objects); the figure's page one page; the report the figure's
// page and at least one more, within a bound however long the texts, or refused with the
// reason where the figure stops at the date.
#include "core/figure.h"
#include "fuzz/fuzz_input.h"
#include "gui/client_report.h"
#include "gui/figure_page.h"
#include "gui/gui_texts.h"
#include "gui/pdf_file.h"
#include "gui/text_conversion.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

struct Pdf {
    QByteArray bytes;
    std::optional<QString> error;
};

Pdf paint(const tormela::gui::PagePainter& painter) {
    Pdf pdf;
    QBuffer buffer(&pdf.bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(tormela::gui::a4PageLayout());
        pdf.error = painter(writer);
    }
    return pdf;
}

// The pages a whole PDF holds, as its page objects and its page tree count them; -1 where
// the two differ or the file is not whole.
int pagesOf(const QByteArray& pdf) {
    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type /Page[^s]"));
    static const QRegularExpression count(
        QStringLiteral(R"(/Type /Pages\s*/Kids\s*\[[^\]]*\]\s*/Count (\d+))"));
    const QString text = QString::fromLatin1(pdf);
    int objects = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++objects;
    const auto counted = count.match(text);
    if (!counted.hasMatch() || counted.captured(1).toInt() != objects)
        return -1;
    return objects;
}

} // namespace

// Fontconfig keeps its caches for the life of the process, as tests/sanitizer/lsan.supp says
// for the tests; the fuzzer's leak check at exit is told the same.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "pdf_pages_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const auto texts = tormela::fuzz::Texts(data, size, 5);
    const tormela::Figure figure = tormela::MakeFigure({texts[0], texts[1], texts[2], texts[3]});

    const Pdf page = paint(
        [&](QPagedPaintDevice& device) { return tormela::gui::paintFigurePage(device, figure); });
    FUZZ_CHECK(!page.error);
    FUZZ_CHECK(pagesOf(page.bytes) == 1);

    const QString note = tormela::gui::toQString(texts[4]);
    const Pdf report = paint([&](QPagedPaintDevice& device) {
        return tormela::gui::paintClientReport(device, {figure, note});
    });
    if (figure.Stopped()) {
        FUZZ_CHECK(report.error == tormela::gui::reportWithoutFigureReason());
        return 0;
    }
    FUZZ_CHECK(!report.error);
    const int pages = pagesOf(report.bytes);
    // The lists are cut however long the inputs; only the note adds pages, a line at most
    // for each of its characters.
    FUZZ_CHECK(pages >= 2 && pages <= 20 + note.size() / 20);
    return 0;
}
