// The register's two commands of the main window: adding the person in the boxes, and the
// register window. The register is opened on first use, so that whatever is wrong with it
// never stops the main window.
#pragma once

#include "gui/person.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QAction;

namespace tormela::people {
class PeopleRegister;
}

namespace tormela::widgets {

class FileDialogs;
class MainWindow;
class MessageBoxes;
class RegisterWindow;

class RegisterCommands : public QObject {
    Q_OBJECT

public:
    // registerPath: the register's file (people::PeopleRegister::defaultPath() in the program).
    // The two commands join the window's figure commands: the canvas's context menu and
    // shortcuts anywhere in the window. Made after the window, destroyed before it.
    RegisterCommands(MainWindow& window, MessageBoxes& messageBoxes, FileDialogs& fileDialogs,
                     QString registerPath);
    ~RegisterCommands() override;

    // «Добавить в картотеку» (Ctrl+Shift+D) and «Картотека…» (Ctrl+Shift+O).
    QList<QAction*> actions() const { return {m_addAction, m_openAction}; }
    QAction* addAction() const { return m_addAction; }
    QAction* openAction() const { return m_openAction; }

    // The note kept for a person with exactly these four texts; none when the register holds
    // no such person or cannot be read. Asks nothing, and makes no register file.
    std::optional<QString> noteOf(const gui::Person& person);

    // The register window; none before it was first opened.
    RegisterWindow* registerWindow() const { return m_registerWindow.get(); }

public slots:
    void addCurrentPerson();
    void openRegister();

private:
    // Opens the register when it is not open; a damaged file is moved aside and a new
    // register started only when the user agrees. False when it cannot be used.
    bool ensureOpen();

    MainWindow& m_window;
    MessageBoxes& m_messageBoxes;
    FileDialogs& m_fileDialogs;
    std::unique_ptr<people::PeopleRegister> m_register;
    std::unique_ptr<RegisterWindow> m_registerWindow;
    QAction* m_addAction = nullptr;
    QAction* m_openAction = nullptr;
};

} // namespace tormela::widgets
