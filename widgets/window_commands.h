// The window's commands: one QAction each, in the order added, in the canvas's context menu
// and on the window's shortcuts; the canvas's tooltip lists them. The figure's commands, the
// register's and the others register here.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

namespace tormela::widgets {

class WindowCommands : public QObject {
    Q_OBJECT

public:
    // window: where the shortcuts act; canvas: where the menu shows and whose tooltip lists
    // the commands.
    WindowCommands(QWidget* window, QWidget* canvas);

    // A command in the menu, in the order added, with a shortcut anywhere in the window. It
    // runs when mayRun, if given, says so (mayRun may say why not itself). Deleting the
    // action takes the command away again.
    QAction* addCommand(const QString& text, const QKeySequence& shortcut,
                        std::function<void()> run, std::function<bool()> mayRun = {});
    QList<QAction*> actions() const { return m_actions; }

    // Shows the menu at a global position; it deletes itself when closed.
    QMenu* showMenu(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCanvasToolTip();

    QWidget* m_window;
    QWidget* m_canvas;
    QList<QAction*> m_actions;
    QPointer<QMenu> m_menu;
};

} // namespace tormela::widgets
