// The window program: one window, two commands.
#include "gui/startup.h"
#include "widgets/command_line.h"
#include "widgets/main_window.h"
#include "widgets/message_boxes.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tormela::gui::prepareRuntimeFolder();
    if (const auto status = tormela::widgets::answerWithoutWindow(argc, argv))
        return *status;
    tormela::widgets::guardPlatformStart();
    QApplication app(argc, argv);
    tormela::widgets::endPlatformGuard();
    tormela::gui::startApplication(tormela::gui::windowApplicationName());
    if (const auto status = tormela::widgets::refuseOtherArguments(app.arguments()))
        return *status;

    tormela::widgets::QtMessageBoxes messageBoxes;
    tormela::widgets::MainWindow window(messageBoxes,
                                        tormela::widgets::MainWindow::defaultSavePath());
    QObject::connect(&window, &tormela::widgets::MainWindow::exitRequested, &app,
                     &QApplication::quit);
    window.show();
    return app.exec();
}
