// The commands on the figure of the last Build (Save as, Copy, Print, the explanation) and
// the figure they read, with the tooltip over its strokes and loops. They register with the
// window's commands; addCommand adds more that need the figure.
#pragma once

#include "core/explanation.h"
#include "core/figure.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QKeySequence;
class QWidget;

namespace tormela::widgets {

class ExplanationWindow;
class FileDialogs;
class MessageBoxes;
class WindowCommands;

class FigureCommands : public QObject {
    Q_OBJECT

public:
    // window: where the messages show; canvas: where the tooltips over the figure show.
    FigureCommands(QWidget* window, QWidget* canvas, WindowCommands& windowCommands,
                   MessageBoxes& messageBoxes, FileDialogs& dialogs);
    ~FigureCommands() override;

    // A command of the window that needs the figure: while there is none it says so in a
    // message and does nothing. Deleting the action takes the command away again.
    QAction* addCommand(const QString& text, const QKeySequence& shortcut,
                        std::function<void()> run);

    // The figure of the last Build that drew one, its inputs as they were then; none after
    // a Build stopped at the date or a cleared canvas.
    void setFigure(std::optional<Figure> figure);
    const Figure* figure() const { return m_figure.get(); }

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
    void showExplanation();

    QWidget* m_window;
    QWidget* m_canvas;
    WindowCommands& m_windowCommands;
    MessageBoxes& m_messageBoxes;
    FileDialogs& m_dialogs;
    // Shared with a command that runs an event loop (a dialog) while a new Build replaces it.
    std::shared_ptr<const Figure> m_figure;
    std::optional<Explanation> m_explanation; // of m_figure, made when first needed
    QString m_lastFolder;                     // the folder of the last Save as in this session
    std::unique_ptr<ExplanationWindow> m_explanationWindow;
};

} // namespace tormela::widgets
