// Application-modal message boxes with QMessageBox.
#include "widgets/message_boxes.h"

#include "widgets/widget_texts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace tormela::widgets {
namespace {

// A box that only its buttons answer. QMessageBox takes Escape and the title bar's close
// button for its No, even with no escape button set; a Windows Yes/No box has no cancel.
class AnswerOnlyBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // A button's answer hides the box without a close event: every close event comes from
    // outside (the title bar, Alt+F4, the window manager).
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

void prepare(QMessageBox& box, const QString& text, const QString& title) {
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
}

} // namespace

void QtMessageBoxes::inform(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(parent);
    prepare(box, text, title);
    // The buttons' own texts: no translation file need be present.
    box.setDefaultButton(box.addButton(texts::okButton(), QMessageBox::AcceptRole));
    box.exec();
}

bool QtMessageBoxes::ask(QWidget* parent, const QString& text, const QString& title,
                         Answer defaultAnswer) {
    AnswerOnlyBox box(parent);
    prepare(box, text, title);
    // No close button where the window manager honours it; ignored close events elsewhere.
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
    QPushButton* yes = box.addButton(texts::yesButton(), QMessageBox::YesRole);
    QPushButton* no = box.addButton(texts::noButton(), QMessageBox::NoRole);
    box.setDefaultButton(defaultAnswer == Answer::Yes ? yes : no);
    box.exec();
    return box.clickedButton() == yes;
}

int QtMessageBoxes::choose(QWidget* parent, const QString& text, const QString& title,
                           const QStringList& buttons) {
    QMessageBox box(parent);
    prepare(box, text, title);
    QList<QPushButton*> pushButtons;
    for (const QString& button : buttons)
        pushButtons << box.addButton(button, QMessageBox::ActionRole);
    if (pushButtons.isEmpty())
        return -1;
    box.setDefaultButton(pushButtons.first());
    box.setEscapeButton(pushButtons.last());
    box.exec();
    const qsizetype chosen = pushButtons.indexOf(box.clickedButton());
    return int(chosen < 0 ? pushButtons.size() - 1 : chosen);
}

} // namespace tormela::widgets
