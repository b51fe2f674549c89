// Test helpers for the window's classes.
#include "tests/support/qt_test_support.h"

#include <QPrinter>
#include <QTest>

namespace tormela::test {

std::optional<widgets::FileDialogs::SaveChoice>
ScriptedFileDialogs::askSavePath(QWidget*, const QString& title, const QString& suggestedPath,
                                 const QStringList& filters, const QString& selectedFilter) {
    titles << title;
    suggestedPaths << suggestedPath;
    offeredFilters = filters;
    firstFilter = selectedFilter;
    // The scripted saveAnswer has priority over saveName. With neither set, the empty optional
    // goes back to the caller as a cancel.
    if (!saveAnswer && !saveName.isEmpty())
        return SaveChoice{saveName, selectedFilter};
    return saveAnswer;
}

QString ScriptedFileDialogs::askOpenPath(QWidget*, const QString& title, const QString&,
                                         const QStringList&) {
    titles << title;
    return openName;
}

// The call is counted and the document name noted before an answer is picked, so a cancelled print
// is recorded too. printToFile wins when printerName is set as well.
bool ScriptedFileDialogs::askPrinter(QWidget*, QPrinter& printer) {
    ++printersAsked;
    printedDocuments << printer.docName();
    if (!printToFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
        return true;
    }
    if (!printerName.isEmpty()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(printerName);
        return true;
    }
    return false;
}

void typeText(QWidget* widget, const QString& text) {
    // The loop runs over UTF-16 units, so a character outside the basic plane arrives as two
    // events.
    for (QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

// The old text goes by select-all and Delete rather than by setText, so the widget sees the edits
// a user would make.
void retype(QWidget* lineEdit, const QString& text) {
    QTest::keyClick(lineEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    typeText(lineEdit, text);
}

} // namespace tormela::test
