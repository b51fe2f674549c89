// Form1: the main window, with its controls and the Build and Save commands; the register,
// the comparison and the explanation open windows of their own.
#pragma once

#include "core/build_command.h"
#include "core/node_grid.h"
#include "gui/person.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace tormela {
struct ControlDesign;
}

namespace tormela::widgets {

class Canvas;
class FigureCommands;
class WindowCommands;
class FileDialogs;
class InputSlipMarks;
class MessageBoxes;

class MainWindow : public QWidget, private BuildForm {
    Q_OBJECT

public:
    // savePath: where the Save command writes its bitmap. dialogs: those the figure's
    // commands choose files and printers with.
    MainWindow(MessageBoxes& messageBoxes, QString savePath, FileDialogs& dialogs,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The platform's default save path: D:\TEMP\111.bmp on Windows, 111.bmp in the
    // user's pictures folder elsewhere.
    static QString defaultSavePath();

    Canvas* canvas() const { return m_Picture1; }
    const FigureState& figureState() const { return m_figureState; }
    // Save as, Copy, Print and the explanation, on the figure of the last Build.
    FigureCommands* commands() const { return m_commands; }
    // Every command of the window: the canvas's menu and the window's shortcuts.
    WindowCommands* windowCommands() const { return m_windowCommands; }
    // The warning marks of the input boxes.
    InputSlipMarks* slipMarks() const { return m_slipMarks; }

    // The four texts as they stand in the boxes, untrimmed.
    gui::Person person() const;
    // Fixes every box that has a fix and builds again; says which slips have none where
    // nothing could be fixed. The mark, the boxes' menus and Ctrl+Shift+F run it.
    void fixInput();
    // Fills the four boxes and presses GetTormela, as a user typing them would.
    void openPerson(const gui::Person& person);

signals:
    // The user chose to leave the program after a Save.
    void exitRequested();
    // A Build drew a figure of these four texts, typed or opened.
    void figureBuilt(const tormela::gui::Person& person);

private slots:
    void getTormelaClick();
    void savePicClick();

private:
    void createControls();
    QWidget* createControl(const ControlDesign& design);
    bool savePicture();
    template <typename Command> void runCommand(Command command);

    // BuildForm
    std::u16string DateText() const override;
    std::u16string FirstName() const override;
    std::u16string Patronymic() const override;
    std::u16string Surname() const override;
    void SetDateCaption(const std::u16string& caption) override;
    void SetNamesCaption(const std::u16string& caption) override;
    void ShowMessage(BuildMessage message) override;

    MessageBoxes& m_messageBoxes;
    QString m_savePath;
    FigureState m_figureState; // the endpoint values, kept from Build to Build
    WindowCommands* m_windowCommands = nullptr;
    FigureCommands* m_commands = nullptr;
    InputSlipMarks* m_slipMarks = nullptr;

    // Named after their controls.
    QLineEdit* m_DateRoj = nullptr;
    QLineEdit* m_Name_1 = nullptr;
    QLineEdit* m_Otch = nullptr;
    QLineEdit* m_Fam = nullptr;
    QLabel* m_Label5 = nullptr;
    QLabel* m_Label7 = nullptr;
    Canvas* m_Picture1 = nullptr;
};

} // namespace tormela::widgets
