// The explanation of the last figure: a window of its own, not modal, of readable text.
#pragma once

#include "gui/explanation_text.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QKeySequence;
class QPushButton;
class QTextBrowser;

namespace tormela::widgets {

class ExplanationWindow : public QWidget {
    Q_OBJECT

public:
    explicit ExplanationWindow(QWidget* parent = nullptr);

    void setDocument(const gui::ExplanationDocument& document);
    // What it shows, as plain text: what a screen reader reads.
    QString text() const;
    QTextBrowser* browser() const { return m_browser; }

    // A button below the text, with a shortcut anywhere in the window.
    QPushButton* addCommand(const QString& text, const QKeySequence& shortcut,
                            std::function<void()> run);

private:
    QTextBrowser* m_browser;
    QHBoxLayout* m_buttons;
};

} // namespace tormela::widgets
