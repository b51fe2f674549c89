// The warning marks in the window's four input boxes: after each Build, a box whose text
// holds a slip carries a mark inside it (a trailing action of the box, so the window keeps
// its controls), whose tooltip and the box's accessible description name each slip. The
// mark, the box's context menu and the window's "Исправить ввод" command fix every box that
// has a fix; the window then builds again. The check never changes what the Build computes.
// The marks' picture, the style's warning icon, comes once the window has shown its first
// frame; the marks keep their place in the boxes before it.
#pragma once

#include "core/input_part.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QAction;
class QLineEdit;

namespace tormela::widgets {

// Ctrl+Shift+F: the window's command and the boxes' menus show it.
QKeySequence fixInputShortcut();

class InputSlipMarks : public QObject {
    Q_OBJECT

public:
    // The boxes in the order of InputPart: date, first name, patronymic, surname.
    InputSlipMarks(const std::array<QLineEdit*, 4>& boxes, QObject* parent);

    // Marks every box by its text now; a box without a slip loses its mark.
    void markAll();
    // Replaces each box's text by its fixed text where it has a fix (undoable in the box).
    // False when no box had anything to fix.
    bool fixAll();
    bool anyFixable() const;
    // The lines of the slips that have no fix, each naming its box, for telling the user.
    QStringList unfixableLines() const;

    QAction* markOf(InputPart part) const { return m_marks[std::size_t(part)]; }

signals:
    // The mark or the box's menu asked for the fix.
    void fixRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mark(std::size_t box);
    void giveIconOnceShown();

    std::array<QLineEdit*, 4> m_boxes;
    std::array<QAction*, 4> m_marks{};
    bool m_iconAsked = false;
};

} // namespace tormela::widgets
