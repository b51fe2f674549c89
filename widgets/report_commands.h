// The report for a client: «Отчёт для клиента…» in the canvas's menu and the explanation
// window writes it as a PDF file, and Ctrl+P in the explanation window prints it.
#pragma once

#include "core/figure.h"
#include "gui/person.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QWidget;

namespace tormela::widgets {

class FileDialogs;
class MainWindow;
class MessageBoxes;

class ReportCommands : public QObject {
    Q_OBJECT

public:
    // The register's note of a person; none when the person is not kept.
    using NoteLookup = std::function<std::optional<QString>(const gui::Person&)>;

    // Joins the window's figure commands (Ctrl+Shift+R) and, once it is made, the explanation
    // window (Ctrl+Shift+R and Ctrl+P). Made after the window, destroyed before it.
    ReportCommands(MainWindow& window, MessageBoxes& messageBoxes, FileDialogs& dialogs,
                   NoteLookup noteOf = {});
    ~ReportCommands() override;

    QAction* reportAction() const { return m_reportAction; }

public slots:
    // Each says so, and does nothing, while there is no figure. parent: the window the
    // dialogs and messages belong to; the main window when none.
    void saveReport(QWidget* parent = nullptr);
    void printReport(QWidget* parent = nullptr);

private:
    // A copy of the figure, since a dialog runs an event loop in which a new Build may
    // replace it; none, said so, while there is none. A null parent becomes the main window.
    std::optional<Figure> currentFigure(QWidget*& parent);
    std::optional<QString> noteOf(const gui::Person& person) const;

    MainWindow& m_window;
    MessageBoxes& m_messageBoxes;
    FileDialogs& m_dialogs;
    NoteLookup m_noteOf;
    QAction* m_reportAction = nullptr;
};

} // namespace tormela::widgets
