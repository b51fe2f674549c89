// Writes a picture of the window after a Build of its preset person, for the README.
#include "fonts.h"
#include "main_window.h"
#include "message_boxes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("TORMELA"));
    tormela::ui::registerFontSubstitutions();
    tormela::ui::SilentMessageBoxes messageBoxes;
    tormela::ui::MainWindow window(messageBoxes, QString());
    window.show();
    QTimer::singleShot(300, [&] {
        window.findChild<QPushButton*>(QStringLiteral("GetTormela"))->click();
        QCoreApplication::processEvents();
        app.exit(window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1);
    });
    return app.exec();
}
