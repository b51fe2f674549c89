// The window's commands, its canvas's context menu and the tooltip that lists them.
#include "widgets/window_commands.h"

#include "widgets/widget_texts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace tormela::widgets {

WindowCommands::WindowCommands(QWidget* window, QWidget* canvas)
    : QObject(window), m_window(window), m_canvas(canvas) {
    canvas->installEventFilter(this);
    updateCanvasToolTip();
}

QAction* WindowCommands::addCommand(const QString& text, const QKeySequence& shortcut,
                                    std::function<void()> run, std::function<bool()> mayRun) {
    // The action's parent is this object, not a widget: the window keeps its own controls.
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [run = std::move(run), mayRun = std::move(mayRun)] {
        if (!mayRun || mayRun())
            run();
    });
    m_window->addAction(action);
    m_actions.append(action);
    // Whoever added a command may delete its action; the menu and the tooltip forget it.
    connect(action, &QObject::destroyed, this, [this, action] {
        m_actions.removeOne(action);
        updateCanvasToolTip();
    });
    updateCanvasToolTip();
    return action;
}

void WindowCommands::updateCanvasToolTip() {
    QStringList commands;
    for (const QAction* action : std::as_const(m_actions))
        commands << texts::commandWithShortcut(
            action->text(), action->shortcut().toString(QKeySequence::NativeText));
    m_canvas->setToolTip(texts::canvasToolTip(commands));
}

QMenu* WindowCommands::showMenu(const QPoint& globalPosition) {
    if (m_menu)
        m_menu->close();
    // Parented to the canvas, made when asked for: the window's own controls stay as designed.
    auto* menu = new QMenu(m_canvas);
    menu->setObjectName(QStringLiteral("FigureMenu"));
    menu->setTitle(texts::figureMenuName());
    menu->setAccessibleName(texts::figureMenuName());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(m_actions);
    menu->popup(globalPosition);
    m_menu = menu;
    return menu;
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_canvas)
        return false;
    const QPoint centre = m_canvas->mapToGlobal(m_canvas->rect().center());
    switch (event->type()) {
    case QEvent::ContextMenu: {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        showMenu(menuEvent->reason() == QContextMenuEvent::Mouse ? menuEvent->globalPos() : centre);
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (shiftF10 || (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier)) {
            showMenu(centre);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace tormela::widgets
