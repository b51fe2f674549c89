// The explanation window: headings and lines as rich text, marked lines in bold red.
#include "widgets/explanation_window.h"

#include "gui/gui_texts.h"
#include "widgets/widget_texts.h"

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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    resize(760, 640);
}

void ExplanationWindow::setDocument(const gui::ExplanationDocument& document) {
    setWindowTitle(document.title);
    QString html = QStringLiteral("<h2>%1</h2>").arg(document.title.toHtmlEscaped());
    for (const gui::ExplanationSection& section : document.sections) {
        html += QStringLiteral("<h3>%1</h3><p>").arg(section.heading.toHtmlEscaped());
        for (qsizetype i = 0; i < section.lines.size(); ++i) {
            const gui::ExplanationLine& line = section.lines[i];
            if (i > 0)
                html += QStringLiteral("<br/>");
            // The mark is a sign as well as a colour, so that it is read out too.
            if (line.marked)
                html += QStringLiteral("<span style=\"color:#c00000; font-weight:bold\">%1</span>")
                            .arg((gui::gaveNothingMark() + line.text).toHtmlEscaped());
            else
                html += line.text.toHtmlEscaped();
        }
        html += QStringLiteral("</p>");
    }
    m_browser->setHtml(html);
}

QString ExplanationWindow::text() const {
    return m_browser->toPlainText();
}

} // namespace tormela::widgets
