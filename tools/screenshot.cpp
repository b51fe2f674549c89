// Writes a picture of the window after a Build of its preset person, for the README; and,
// when asked, one of the explanation window for a person typed with the usual slips.
#include "gui/startup.h"
#include "widgets/explanation_window.h"
#include "widgets/figure_commands.h"
#include "widgets/file_dialogs.h"
#include "widgets/main_window.h"
#include "widgets/message_boxes.h"

#include <QApplication>
#include <QLineEdit>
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
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [EXPLANATION.png]\n", argv[0]);
        return 2;
    }
    tormela::gui::startApplication(tormela::gui::windowApplicationName());
    tormela::widgets::SilentMessageBoxes messageBoxes;
    tormela::widgets::SilentFileDialogs fileDialogs;
    tormela::widgets::MainWindow window(messageBoxes, QString(), fileDialogs);
    const FirstPaint firstPaint(&window, [&] {
        auto* build = window.findChild<QPushButton*>(QStringLiteral("GetTormela"));
        build->click();
        QCoreApplication::processEvents();
        if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
            app.exit(1);
            return;
        }
        if (argc == 3) {
            // A lower-case name and a Latin E in the patronymic, as they are often typed.
            window.findChild<QLineEdit*>(QStringLiteral("Name_1"))->setText(QStringLiteral("Иван"));
            window.findChild<QLineEdit*>(QStringLiteral("Otch"))
                ->setText(QStringLiteral("ПEТРОВИЧ"));
            build->click();
            window.commands()->explain();
            QCoreApplication::processEvents();
            auto* explanation = window.commands()->explanationWindow();
            if (explanation) // tall enough to show the pairs and the strokes as well
                explanation->resize(860, 1000);
            QCoreApplication::processEvents();
            if (!explanation || !explanation->grab().save(QString::fromLocal8Bit(argv[2]))) {
                app.exit(1);
                return;
            }
        }
        app.exit(0);
    });
    window.show();
    return app.exec();
}
