// Form1: the program's one window, with its controls and the Build and Save commands.
#pragma once

#include "build_command.h"
#include "node_grid.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tormela::ui {

class Canvas;
class MessageBoxes;

class MainWindow : public QWidget, private BuildForm {
    Q_OBJECT

public:
    // savePath: where the Save command writes its bitmap.
    MainWindow(MessageBoxes& messageBoxes, QString savePath, QWidget* parent = nullptr);

    // The platform's default save path: D:\TEMP\111.bmp on Windows, 111.bmp in the
    // user's pictures folder elsewhere.
    static QString defaultSavePath();

    Canvas* canvas() const { return m_canvas; }
    const FigureState& figureState() const { return m_figure; }

signals:
    // The user chose to leave the program after a Save.
    void exitRequested();

private slots:
    void getTormelaClick();
    void savePicClick();

private:
    void createControls();
    void styleLabels(const QHash<QString, QLabel*>& labels);
    QLabel* addLabel(const char* name, QRect twips, const QString& caption);
    QLineEdit* addTextBox(const char* name, QRect twips, const QString& text);
    QPushButton* addButton(const char* name, QRect twips, const QString& caption);
    bool savePicture();
    template <typename Command> void runCommand(Command command);

    // BuildForm
    std::u16string DateText() const override;
    std::u16string FirstName() const override;
    std::u16string Patronymic() const override;
    std::u16string Surname() const override;
    void SetDateCaption(const std::u16string& caption) override;
    void SetNamesCaption(const std::u16string& caption) override;
    void ShowMessage(const std::u16string& text) override;

    MessageBoxes& m_messageBoxes;
    QString m_savePath;
    FigureState m_figure;

    QLineEdit* m_dateRoj = nullptr;
    QLineEdit* m_name1 = nullptr;
    QLineEdit* m_otch = nullptr;
    QLineEdit* m_fam = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_label7 = nullptr;
    Canvas* m_canvas = nullptr;
};

} // namespace tormela::ui
