// The window program: the main window, its commands and the register's, which open windows of
// their own.
#include "gui/startup.h"
#include "people/people_register.h"
#include "widgets/command_line.h"
#include "widgets/file_dialogs.h"
#include "widgets/main_window.h"
#include "widgets/message_boxes.h"
#include "widgets/recent_people.h"
#include "widgets/register_commands.h"
#include "widgets/report_commands.h"

#include <QApplication>

// Settles arguments that need no window first, then starts Qt and wires the main window to its
// commands. A status from either argument check ends the program before the window exists. The
// helpers are locals passed into later ones, so the declaration order matters: destruction runs in
// reverse, and users go before what they use.
int main(int argc, char* argv[]) {
    tormela::gui::prepareRuntimeFolder();
    if (const auto status = tormela::widgets::answerWithoutWindow(argc, argv))
        return *status;
    tormela::widgets::guardPlatformStart();
    QApplication app(argc, argv);
    tormela::widgets::endPlatformGuard();
    tormela::gui::startApplication(tormela::gui::windowApplicationName());
    // Asked only now because QApplication takes Qt's own options out of the list while it is
    // constructed.
    if (const auto status = tormela::widgets::refuseOtherArguments(app.arguments()))
        return *status;

    tormela::widgets::QtMessageBoxes messageBoxes;
    tormela::widgets::QtFileDialogs fileDialogs;
    tormela::widgets::MainWindow window(
        messageBoxes, tormela::widgets::MainWindow::defaultSavePath(), fileDialogs);
    tormela::widgets::RegisterCommands registerCommands(
        window, messageBoxes, fileDialogs, tormela::people::PeopleRegister::defaultPath());
    tormela::widgets::RecentPeople recentPeople(window);
    // The lambda holds registerCommands by reference, so that object must be declared earlier and
    // outlive this one.
    tormela::widgets::ReportCommands reportCommands(
        window, messageBoxes, fileDialogs,
        [&](const tormela::gui::Person& person) { return registerCommands.noteOf(person); });
    QObject::connect(&window, &tormela::widgets::MainWindow::exitRequested, &app,
                     &QApplication::quit);
    window.show();
    // windowHandle() is null until the native window exists, which show() ensures.
    tormela::gui::setWindowIconOnceShown(window.windowHandle());
    return app.exec();
}
