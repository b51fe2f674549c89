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
        enum Kind { Inform, Ask, Choose } kind;
        QString text;
        QString title;
        Answer defaultAnswer = Answer::Yes; // of a question
        QStringList buttons = {};           // of a choice
        bool operator==(const Shown&) const = default;
    };

    void inform(QWidget*, const QString& text, const QString& title) override {
        shown.append({Shown::Inform, text, title});
    }
    bool ask(QWidget*, const QString& text, const QString& title, Answer defaultAnswer) override {
        shown.append({Shown::Ask, text, title, defaultAnswer});
        return answer;
    }

    int choose(QWidget*, const QString& text, const QString& title,
               const QStringList& buttons) override {
        choices.append({Shown::Choose, text, title, Answer::Yes, buttons});
        const qsizetype chosen = buttons.indexOf(choice);
        return int(chosen < 0 ? buttons.size() - 1 : chosen);
    }

    QList<Shown> shown;   // messages and Yes/No questions, in order
    QList<Shown> choices; // the questions with buttons of their own, in order
    bool answer = false;  // the reply to every question
    QString choice;       // the button every choice is answered with; the last where not offered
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
