// The commands on the figure of the last Build: the canvas's context menu and the window's
// shortcuts. Each command is one QAction; addCommand adds more to both.
#pragma once

#include "core/explanation.h"
#include "core/figure.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

namespace tormela::widgets {

class ExplanationWindow;
class FileDialogs;
class MessageBoxes;

class FigureCommands : public QObject {
    Q_OBJECT

public:
    // window: where the shortcuts act; canvas: where the menu and the tooltips show.
    FigureCommands(QWidget* window, QWidget* canvas, MessageBoxes& messageBoxes,
                   FileDialogs& dialogs);
    ~FigureCommands() override;

    // A command in the menu, in the order added, with a shortcut anywhere in the window.
    // One that needs a figure says so in a message, and does nothing, while there is none.
    // Deleting the action takes the command away again.
    QAction* addCommand(const QString& text, const QKeySequence& shortcut,
                        std::function<void()> run, bool needsFigure = true);
    QList<QAction*> actions() const { return m_actions; }

    // The figure of the last Build that drew one, its inputs as they were then; none after
    // a Build stopped at the date or a cleared canvas.
    void setFigure(std::optional<Figure> figure);
    const Figure* figure() const { return m_figure.get(); }

    // Shows the menu at a global position; it deletes itself when closed.
    QMenu* showMenu(const QPoint& globalPosition);
    // Null until the explanation is first asked for.
    ExplanationWindow* explanationWindow() const { return m_explanationWindow.get(); }
    // The line of the stroke or loop at a canvas pixel; empty where there is none.
    QString elementToolTip(const QPoint& canvasPixel);

    // The four commands; each says so, and does nothing, while there is no figure.
    void saveAs();
    void copy();
    void print();
    void explain();

signals:
    // When the explanation window is first made, so that other commands can join it.
    void explanationWindowCreated(ExplanationWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool requireFigure(); // shows the message when there is no figure
    const Explanation* explanation();
    void updateCanvasToolTip();
    void showExplanation();

    QWidget* m_window;
    QWidget* m_canvas;
    MessageBoxes& m_messageBoxes;
    FileDialogs& m_dialogs;
    QList<QAction*> m_actions;
    // Shared with a command that runs an event loop (a dialog) while a new Build replaces it.
    std::shared_ptr<const Figure> m_figure;
    std::optional<Explanation> m_explanation; // of m_figure, made when first needed
    QString m_lastFolder;                     // the folder of the last Save as in this session
    std::unique_ptr<ExplanationWindow> m_explanationWindow;
    QPointer<QMenu> m_menu;
};

} // namespace tormela::widgets
