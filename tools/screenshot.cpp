// Writes a picture of the window after a Build of its preset person, for the README.
#include "gui/startup.h"
#include "tests/support/qt_test_support.h"
#include "widgets/main_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Runs once, after the window's first paint: by then it is shown at its real size.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then)
        : m_window(window), m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            QTimer::singleShot(0, m_window, m_then); // after this paint has finished
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_then;
};

} // namespace

int main(int argc, char* argv[]) {
    tormela::gui::prepareRuntimeFolder();
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    tormela::gui::startApplication(tormela::gui::windowApplicationName());
    tormela::test::SilentMessageBoxes messageBoxes;
    tormela::widgets::MainWindow window(messageBoxes, QString());
    const FirstPaint firstPaint(&window, [&] {
        window.findChild<QPushButton*>(QStringLiteral("GetTormela"))->click();
        QCoreApplication::processEvents();
        app.exit(window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1);
    });
    window.show();
    return app.exec();
}
