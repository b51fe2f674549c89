// The warning marks in the window's four input boxes.
#include "widgets/input_slip_marks.h"

#include "core/input_slips.h"
#include "gui/gui_texts.h"
#include "gui/input_slips_text.h"
#include "gui/startup.h"
#include "gui/text_conversion.h"
#include "widgets/widget_texts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace tormela::widgets {
namespace {

struct BoxSlips {
    std::u16string text;
    std::vector<Slip> slips;
    DateReading date;
};

BoxSlips check(const QLineEdit* box, InputPart part) {
    BoxSlips result{gui::toU16String(box->text()), {}, {}};
    result.slips =
        part == InputPart::Date ? DateSlips(result.text, &result.date) : NameSlips(result.text);
    return result;
}

} // namespace

InputSlipMarks::InputSlipMarks(const std::array<QLineEdit*, 4>& boxes, QObject* parent)
    : QObject(parent), m_boxes(boxes) {
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        QLineEdit* box = m_boxes[i];
        // The action belongs to the box, which draws it inside itself: no control is added.
        // The box keeps the mark's place whether or not its picture has come yet.
        auto* action = new QAction(texts::fixInputCommand(), box);
        action->setObjectName(box->objectName() + QStringLiteral("Slips"));
        action->setVisible(false);
        box->addAction(action, QLineEdit::TrailingPosition);
        connect(action, &QAction::triggered, this, &InputSlipMarks::fixRequested);
        // A mark follows the text it speaks of: edited, it says what still stands, or goes.
        // A box without a mark gets none before the next Build.
        connect(box, &QLineEdit::textChanged, this, [this, i] {
            if (m_marks[i]->isVisible())
                mark(i);
        });
        box->installEventFilter(this);
        m_marks[i] = action;
    }
    if (m_boxes[0]->isVisible())
        giveIconOnceShown();
}

// The style's warning icon may have the desktop's icon theme read and searched, which costs
// the window a third of its start-up: the marks, their tooltips and the boxes' descriptions
// are there from the first frame, and the one picture all four share is asked for after it.
void InputSlipMarks::giveIconOnceShown() {
    m_iconAsked = true;
    gui::callOnceShown(m_boxes[0]->window()->windowHandle(), [marks = QPointer(this)] {
        if (!marks)
            return;
        QLineEdit* box = marks->m_boxes[0];
        const QIcon icon = box->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, box);
        for (QAction* mark : marks->m_marks)
            mark->setIcon(icon);
    });
}

void InputSlipMarks::markAll() {
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        mark(i);
}

void InputSlipMarks::mark(std::size_t i) {
    const BoxSlips found = check(m_boxes[i], InputPart(i));
    const QString description =
        gui::slipLines(gui::toQString(found.text), found.slips, found.date).join(u'\n');
    m_marks[i]->setToolTip(description);
    m_marks[i]->setVisible(!description.isEmpty());
    m_boxes[i]->setAccessibleDescription(description);
}

bool InputSlipMarks::anyFixable() const {
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        for (const Slip& slip : check(m_boxes[i], InputPart(i)).slips)
            if (slip.Fixable)
                return true;
    return false;
}

QStringList InputSlipMarks::unfixableLines() const {
    QStringList lines;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        BoxSlips found = check(m_boxes[i], InputPart(i));
        std::erase_if(found.slips, [](const Slip& slip) { return slip.Fixable; });
        for (const QString& line :
             gui::slipLines(gui::toQString(found.text), found.slips, found.date))
            lines << gui::slipInPart(InputPart(i), line);
    }
    return lines;
}

bool InputSlipMarks::fixAll() {
    bool changed = false;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const BoxSlips found = check(m_boxes[i], InputPart(i));
        const QString fixed = gui::toQString(ApplyFixes(found.text, found.slips));
        if (fixed == m_boxes[i]->text())
            continue;
        // Replacing the selection keeps the box's undo: Ctrl+Z brings back what was typed.
        m_boxes[i]->selectAll();
        m_boxes[i]->insert(fixed);
        changed = true;
    }
    return changed;
}

bool InputSlipMarks::eventFilter(QObject* watched, QEvent* event) {
    // The boxes are shown with their window, which then has its platform window.
    if (event->type() == QEvent::Show && watched == m_boxes[0] && !m_iconAsked)
        giveIconOnceShown();
    if (event->type() != QEvent::ContextMenu)
        return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    // The box's own menu, with the fix after it; the menu belongs to the box.
    QMenu* menu = box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* fix = menu->addAction(texts::fixInputCommand());
    fix->setObjectName(QStringLiteral("fixInput"));
    fix->setShortcut(fixInputShortcut());
    fix->setEnabled(anyFixable());
    connect(fix, &QAction::triggered, this, &InputSlipMarks::fixRequested);
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
}

QKeySequence fixInputShortcut() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
}

} // namespace tormela::widgets
