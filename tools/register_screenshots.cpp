// Writes pictures of the register window and of a comparison for the README, from a register
// of made-up people in a temporary folder.
#include "gui/startup.h"
#include "people/people_register.h"
#include "widgets/comparison_window.h"
#include "widgets/file_dialogs.h"
#include "widgets/main_window.h"
#include "widgets/message_boxes.h"
#include "widgets/register_commands.h"
#include "widgets/register_window.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Fills a temporary register with five sample people, opens the real main and register windows on
// it, and grabs two widgets into PNG files. Everything after the windows are shown runs in two
// nested single-shot timers inside the event loop: the first selects two people, saves the
// register picture and starts the comparison, the second saves the comparison and ends the loop.
// The exit code is 0 only when both pictures were saved.
struct Sample {
    tormela::gui::Person person;
    const char* note;
};

const Sample Samples[] = {
    {{"12.12.1990", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"}, "первая встреча в марте"},
    {{"25.07.1985", "МАРИЯ", "ИВАНОВНА", "ПЕТРОВА"}, ""},
    {{"03.03.2001", "АЛЁНА", "ОЛЕГОВНА", "СЕМЁНОВА"}, "сравнить с мужем"},
    {{"14.09.1998", "ОЛЕГ", "ПАВЛОВИЧ", "СЕМЁНОВ"}, ""},
    {{"01.05.1975", "ПАВЕЛ", "ИЛЬИЧ", "ЕРШОВ"}, "звонить после 18:00"},
};

void settle() {
    // Handling one event can post others, such as a repaint after a layout, so one pass may not be
    // enough.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argc, so "-platform offscreen" before
    // the two file names still leaves 3.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s REGISTER.png COMPARISON.png\n", argv[0]);
        return 2;
    }
    tormela::gui::startApplication(tormela::gui::windowApplicationName());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("people.sqlite"));
    {
        // The block destroys this register object before the window's commands are given the same
        // path.
        tormela::people::PeopleRegister reg(path);
        if (!reg.open())
            return 1;
        for (const Sample& sample : Samples) {
            const auto added = reg.add(sample.person);
            if (!added || !reg.setNote(added.value.id, QString::fromUtf8(sample.note)))
                return 1;
        }
    }

    tormela::widgets::SilentMessageBoxes messageBoxes;
    tormela::widgets::SilentFileDialogs fileDialogs;
    tormela::widgets::MainWindow window(messageBoxes, QString(), fileDialogs);
    tormela::widgets::RegisterCommands commands(window, messageBoxes, fileDialogs, path);
    window.show();
    commands.openAction()->trigger();
    tormela::widgets::RegisterWindow* registerWindow = commands.registerWindow();
    registerWindow->resize(860, 330);

    QTimer::singleShot(300, [&] {
        QTableView* table = registerWindow->table();
        table->resizeColumnsToContents();
        QItemSelectionModel* selection = table->selectionModel();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QString surname = table->model()->index(row, 0).data().toString();
            // The prefix matches both СЕМЁНОВА and СЕМЁНОВ, and Select without Clear adds the
            // second row to the first, giving the comparison its pair.
            if (surname.startsWith(QStringLiteral("СЕМЁНОВ")))
                selection->select(table->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        settle();
        bool ok = registerWindow->grab().save(QString::fromLocal8Bit(argv[1]));
        registerWindow->compareSelected();
        // ok is copied because the outer lambda's local is gone when this timer fires.
        QTimer::singleShot(300, [&, ok]() mutable {
            settle();
            // save stands before ok, so the second picture is written even if the first failed.
            ok = registerWindow->comparisonWindow()->grab().save(QString::fromLocal8Bit(argv[2])) &&
                 ok;
            app.exit(ok ? 0 : 1);
        });
    });
    return app.exec();
}
