// The window's message boxes, behind an interface so tests can answer them.
#pragma once

#include <QString>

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
};

class QtMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget* parent, const QString& text, const QString& title = {}) override;
    bool ask(QWidget* parent, const QString& text, const QString& title,
             Answer defaultAnswer = Answer::Yes) override;
};

// For runs of the window without a user (the README's pictures, the benchmarks): shows
// nothing and answers No.
class SilentMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget*, const QString&, const QString& = {}) override {}
    bool ask(QWidget*, const QString&, const QString&, Answer) override { return false; }
};

} // namespace tormela::widgets
