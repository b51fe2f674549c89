// A 1,000,000-character name in the window: the time to put it into the box, to build,
// and to repaint the window afterwards (offscreen), against a window with short names.
#include "bench/offscreen_application.h"
#include "widgets/file_dialogs.h"
#include "widgets/main_window.h"
#include "widgets/message_boxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

double milliseconds(QElapsedTimer& timer) {
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return elapsed;
}

void measure(const char* what, const QString& name) {
    tormela::widgets::SilentMessageBoxes boxes;
    tormela::widgets::SilentFileDialogs dialogs;
    tormela::widgets::MainWindow window(boxes, QString(), dialogs);
    window.show();
    window.grab();
    QElapsedTimer timer;
    timer.start();
    window.findChild<QLineEdit*>(QStringLiteral("Name_1"))->setText(name);
    const double setText = milliseconds(timer);
    window.findChild<QPushButton*>(QStringLiteral("GetTormela"))->click();
    const double build = milliseconds(timer);
    window.findChild<QWidget*>(QStringLiteral("Label7"))->grab();
    const double label = milliseconds(timer);
    window.findChild<QWidget*>(QStringLiteral("Name_1"))->grab();
    const double box = milliseconds(timer);
    window.grab(); // paints every control, as a repaint of the window does
    const double repaint = milliseconds(timer);
    std::printf("  (caption label %.2f ms, name box %.2f ms) ", label, box);
    std::printf("%-28s setText %8.2f ms   Build %8.2f ms   repaint %8.2f ms\n", what, setText,
                build, repaint);
}

} // namespace

int main(int argc, char* argv[]) {
    tormela::bench::OffscreenApplication app(argc, argv);
    QString longName;
    const QString letters = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    for (int i = 0; i < 1000000; ++i)
        longName += letters[(i * 7) % letters.size()];
    for (int round = 0; round < 3; ++round) {
        measure("name of 4 characters", QStringLiteral("ИВАН"));
        measure("name of 1,000,000 characters", longName);
    }
    return 0;
}
