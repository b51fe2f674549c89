// Qt test helpers: scripted message boxes, typing any text into a widget, running the renderer.
#pragma once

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

// File dialogs that record what was asked and answer with the scripted names.
class ScriptedFileDialogs : public widgets::FileDialogs {
public:
    QString saveFileName(QWidget*, const QString& title, const QString&, const QString&) override {
        titles.append(title);
        return saveName;
    }
    QString openFileName(QWidget*, const QString& title, const QString&) override {
        titles.append(title);
        return openName;
    }

    QString saveName, openName; // empty: cancelled
    QStringList titles;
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

} // namespace tormela::test
