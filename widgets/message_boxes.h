// The window's message boxes, behind an interface so tests can answer them.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tormela::widgets {

class MessageBoxes {
public:
    enum class Answer { Yes, No };

    virtual ~MessageBoxes() = default;
    // OK only, no icon; an empty title shows the application title. Returns when closed.
    virtual void inform(QWidget* parent, const QString& text, const QString& title = {}) = 0;
    // Yes and No, no icon; Enter gives the default answer. True for Yes.
    virtual bool ask(QWidget* parent, const QString& text, const QString& title,
                     Answer defaultAnswer = Answer::Yes) = 0;
    // One button per text, in order, the first the default; the last also answers Escape and
    // the title bar's close button. Returns the index of the button chosen.
    virtual int choose(QWidget* parent, const QString& text, const QString& title,
                       const QStringList& buttons) = 0;
};

class QtMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget* parent, const QString& text, const QString& title = {}) override;
    bool ask(QWidget* parent, const QString& text, const QString& title,
             Answer defaultAnswer = Answer::Yes) override;
    int choose(QWidget* parent, const QString& text, const QString& title,
               const QStringList& buttons) override;
};

// For runs of the window without a user (the README's pictures, the benchmarks): shows
// nothing and answers No, or with the last of the buttons.
class SilentMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget*, const QString&, const QString& = {}) override {}
    bool ask(QWidget*, const QString&, const QString&, Answer) override { return false; }
    int choose(QWidget*, const QString&, const QString&, const QStringList& buttons) override {
        return int(buttons.size()) - 1;
    }
};

} // namespace tormela::widgets
