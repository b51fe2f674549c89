// The window program: one window, two commands.
#include "fonts.h"
#include "main_window.h"
#include "message_boxes.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TORMELA"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    tormela::ui::registerFontSubstitutions();

    tormela::ui::QtMessageBoxes messageBoxes;
    tormela::ui::MainWindow window(messageBoxes, tormela::ui::MainWindow::defaultSavePath());
    QObject::connect(&window, &tormela::ui::MainWindow::exitRequested, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
