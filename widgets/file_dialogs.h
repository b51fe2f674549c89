// The dialogs that choose files and printers, behind one interface: the program passes Qt's,
// tests pass a scripted one. Every window asks through it.
#pragma once

#include "gui/pdf_file.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFileDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace tormela::widgets {

class MessageBoxes;

class FileDialogs {
public:
    struct SaveChoice {
        QString path;   // as the user gave it
        QString filter; // the name filter chosen, one of those offered
    };

    virtual ~FileDialogs() = default;
    // A file to save to, starting at suggestedPath, with filters as QFileDialog takes them
    // ("Рисунок PNG (*.png)"); none when cancelled. It does not ask about replacing a file:
    // chooseSaveTarget does, about the path that will really be written.
    virtual std::optional<SaveChoice> askSavePath(QWidget* parent, const QString& title,
                                                  const QString& suggestedPath,
                                                  const QStringList& filters,
                                                  const QString& selectedFilter) = 0;
    // A file to read; empty when cancelled.
    virtual QString askOpenPath(QWidget* parent, const QString& title, const QString& startFolder,
                                const QStringList& filters) = 0;
    // Sets the printer up; false when cancelled.
    virtual bool askPrinter(QWidget* parent, QPrinter& printer) = 0;
};

// Qt's file dialog (the platform's where it has one) and print dialog, modal to the window.
class QtFileDialogs : public FileDialogs {
public:
    std::optional<SaveChoice> askSavePath(QWidget* parent, const QString& title,
                                          const QString& suggestedPath, const QStringList& filters,
                                          const QString& selectedFilter) override;
    QString askOpenPath(QWidget* parent, const QString& title, const QString& startFolder,
                        const QStringList& filters) override;
    bool askPrinter(QWidget* parent, QPrinter& printer) override;
};

// For runs of the window without a user (the README's pictures, the benchmarks): every
// dialog is cancelled.
class SilentFileDialogs : public FileDialogs {
public:
    std::optional<SaveChoice> askSavePath(QWidget*, const QString&, const QString&,
                                          const QStringList&, const QString&) override {
        return std::nullopt;
    }
    QString askOpenPath(QWidget*, const QString&, const QString&, const QStringList&) override {
        return {};
    }
    bool askPrinter(QWidget*, QPrinter&) override { return false; }
};

// The dialogs as QtFileDialogs runs them, made apart so that they can be looked at without
// running them.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& title,
                                            const QString& suggestedPath,
                                            const QStringList& filters,
                                            const QString& selectedFilter);
std::unique_ptr<QPrintDialog> makePrintDialog(QWidget* parent, QPrinter& printer);

// Where the register's files are looked for first: the documents folder where it exists,
// else home; never the working folder.
QString documentsFolder();

// The extensions a filter names, the first the one it adds: "Рисунок PNG (*.png)" → {"png"}.
QStringList filterExtensions(const QString& filter);

// The file a choice writes and the filter it is written by: the filter whose extension the
// name ends in, else the chosen one (the first when none was), its extension then added.
struct SaveTarget {
    QString path;
    qsizetype filter = 0; // index into the filters offered
};
SaveTarget saveTargetOf(const FileDialogs::SaveChoice& choice, const QStringList& filters);

// Asks for a file to save to and, when something is already there, whether to replace the
// file that will really be written. None when cancelled or not to be replaced.
std::optional<SaveTarget> chooseSaveTarget(FileDialogs& dialogs, MessageBoxes& messageBoxes,
                                           QWidget* parent, const QString& title,
                                           const QString& suggestedPath, const QStringList& filters,
                                           qsizetype selected = 0);

// Prints pages through the print dialog: on the printer chosen, or, printing to a file, made
// in memory and written as Save as writes its PDFs, so that a full disk is reported and the
// old file stays. documentName names the print job and the file the dialog suggests; title
// is the PDF's. A failure is shown with its reason.
void printPages(FileDialogs& dialogs, MessageBoxes& messageBoxes, QWidget* parent,
                const QString& documentName, const QString& title, const gui::PagePainter& paint);

} // namespace tormela::widgets
