// Qt test helpers: scripted message boxes, typing any text into a widget, running the renderer.
#pragma once

#include "widgets/file_dialogs.h"
#include "widgets/message_boxes.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QWidget;

namespace tormela::test {

class ScriptedMessageBoxes : public widgets::MessageBoxes {
public:
    struct Shown {
        enum Kind { Inform, Ask } kind;
        QString text;
        QString title;
        bool operator==(const Shown&) const = default;
    };

    void inform(QWidget*, const QString& text, const QString& title) override {
        shown.append({Shown::Inform, text, title});
    }
    bool ask(QWidget*, const QString& text, const QString& title) override {
        shown.append({Shown::Ask, text, title});
        return answer;
    }

    QList<Shown> shown;
    bool answer = false; // the reply to every question
};

// For runs of the window without a user (tools, benchmarks): shows nothing, answers No.
class SilentMessageBoxes : public widgets::MessageBoxes {
public:
    void inform(QWidget*, const QString&, const QString& = {}) override {}
    bool ask(QWidget*, const QString&, const QString&) override { return false; }
};

// Answers the file and print dialogs from a script and records what they were asked.
class ScriptedFileDialogs : public widgets::FileDialogs {
public:
    std::optional<SaveChoice> askSavePath(QWidget*, const QString& title,
                                          const QString& suggestedPath, const QStringList& filters,
                                          const QString& selectedFilter) override;
    QString askOpenPath(QWidget*, const QString& title, const QString& startFolder,
                        const QStringList& filters) override;
    bool askPrinter(QWidget*, QPrinter& printer) override;

    // Save: the answer; none cancels. saveName answers with that name and the filter the
    // dialog opened with, where saveAnswer is none.
    std::optional<SaveChoice> saveAnswer;
    QString saveName;
    QString openName;           // open: empty cancels
    QStringList titles;         // of every file dialog asked, in order
    QStringList suggestedPaths; // one per save asked
    QStringList offeredFilters; // of the last save
    QString firstFilter;        // the filter chosen when the dialog opened
    // Print: a PDF file, or a printer queue by name; both empty cancels.
    QString printToFile;
    QString printerName;
    int printersAsked = 0;
};

// One key event per character with its text: QTest::keyClicks stops at non-Latin-1 text.
void typeText(QWidget* widget, const QString& text);

// Clears a line edit through the keyboard and types the text.
void retype(QWidget* lineEdit, const QString& text);

// One run of the tormela-render executable named by TORMELA_RENDER.
struct RenderRun {
    int exitCode = -1; // -1 when it crashed or did not end within a minute
    QString out, err;
};
RenderRun runRenderer(const QStringList& arguments);

// A PDF read back with poppler: its text (pdftotext), its first page as a grey image
// (pdftoppm) at a resolution, and its number of pages and page size in points (pdfinfo).
QString pdfText(const QString& path);
QImage pdfPageImage(const QString& path, int dotsPerInch);
struct PdfInfo {
    int pages = 0;
    QSizeF pageSizePoints;
};
PdfInfo pdfInfo(const QString& path);
// The number of raster images in the PDF (pdfimages -list); -1 when it cannot be read.
int pdfImageCount(const QString& path);

// Where a point of the figure (twips) lies on an A4 page with 20 mm margins, in pixels of
// the page's image at a resolution.
QPoint pagePixelOfTwips(QPointF twips, int dotsPerInch);
// True when a pixel within two of the point is darker than mid-grey.
bool darkNear(const QImage& page, QPoint pixel);

} // namespace tormela::test
