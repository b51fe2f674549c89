// Application-modal message boxes with QMessageBox.
#include "widgets/message_boxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tormela::widgets {
namespace {

int execBox(QWidget* parent, const QString& text, const QString& title,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(QMessageBox::NoIcon,
                    title.isEmpty() ? QCoreApplication::applicationName() : title, text, buttons,
                    parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void QtMessageBoxes::inform(QWidget* parent, const QString& text, const QString& title) {
    execBox(parent, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::ask(QWidget* parent, const QString& text, const QString& title) {
    return execBox(parent, text, title, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

} // namespace tormela::widgets
