// The explanation window: headings and lines as rich text, marked lines in bold red.
#include "widgets/explanation_window.h"

#include "gui/gui_texts.h"
#include "widgets/widget_texts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tormela::widgets {

ExplanationWindow::ExplanationWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("ExplanationWindow"));
    // It closes with the program: the figure's window alone keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(texts::explanationWindowTitle());
    setAccessibleName(texts::explanationWindowTitle());
    m_browser->setObjectName(QStringLiteral("ExplanationText"));
    m_browser->setAccessibleName(texts::explanationTextName());
    m_browser->setOpenLinks(false);
    // Escape closes it, as it closes other windows that only show something.
    auto* closing = new QShortcut(QKeySequence::Cancel, this);
    connect(closing, &QShortcut::activated, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
    resize(760, 640);
}

void ExplanationWindow::setDocument(const gui::ExplanationDocument& document) {
    setWindowTitle(document.title);
    QString html = QStringLiteral("<h2>%1</h2>").arg(document.title.toHtmlEscaped());
    // One paragraph per line: screen readers then read the lines one by one.
    for (const gui::ExplanationSection& section : document.sections) {
        html += QStringLiteral("<h3>%1</h3>").arg(section.heading.toHtmlEscaped());
        for (const gui::ExplanationLine& line : section.lines) {
            // The mark is a sign as well as a colour, so that it is read out too.
            if (line.marked)
                html += QStringLiteral("<p style=\"margin:0; color:#c00000; font-weight:bold\">"
                                       "%1</p>")
                            .arg((gui::gaveNothingMark() + line.text).toHtmlEscaped());
            else
                html +=
                    QStringLiteral("<p style=\"margin:0\">%1</p>").arg(line.text.toHtmlEscaped());
        }
    }
    m_browser->setHtml(html);
}

QPushButton* ExplanationWindow::addCommand(const QString& text, const QKeySequence& shortcut,
                                           std::function<void()> run) {
    auto* button = new QPushButton(text, this);
    button->setShortcut(shortcut);
    button->setToolTip(shortcut.toString(QKeySequence::NativeText));
    connect(button, &QPushButton::clicked, this, std::move(run));
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

QString ExplanationWindow::text() const {
    return m_browser->toPlainText();
}

} // namespace tormela::widgets
