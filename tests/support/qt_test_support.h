// Test helpers for the window's classes (they link Qt Widgets): scripted message boxes and
// dialogs, typing any text into a widget. The helpers without widgets come with them.
#pragma once

#include "tests/support/qt_gui_support.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_boxes.h"

#include <QList>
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
        Answer defaultAnswer = Answer::Yes; // of a question
        bool operator==(const Shown&) const = default;
    };

    void inform(QWidget*, const QString& text, const QString& title) override {
        shown.append({Shown::Inform, text, title});
    }
    bool ask(QWidget*, const QString& text, const QString& title, Answer defaultAnswer) override {
        shown.append({Shown::Ask, text, title, defaultAnswer});
        return answer;
    }

    QList<Shown> shown;
    bool answer = false; // the reply to every question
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
    QStringList printedDocuments; // the printer's document name, one per print asked
};

// One key event per character with its text: QTest::keyClicks stops at non-Latin-1 text.
void typeText(QWidget* widget, const QString& text);

// Clears a line edit through the keyboard and types the text.
void retype(QWidget* lineEdit, const QString& text);

} // namespace tormela::test
