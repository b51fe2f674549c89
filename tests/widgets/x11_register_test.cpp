// Drives the real tormela program in an X server: the register's shortcuts store the boxes'
// person in the user's data folder, the register window compares two people, and the
// comparison copied is read from the clipboard by another X client. Run under xvfb-run.
#include "people/people_register.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/x11_driver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using tormela::test::clickAt;
using tormela::test::clickControl;
using tormela::test::clickMiddle;
using tormela::test::mainWindowOf;
using tormela::test::runProgram;
using tormela::test::startProgram;
using tormela::test::xdotool;

// The first visible window whose name matches, waiting up to the timeout for it.
QString findWindow(const QString& pattern, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    do {
        const QString found =
            xdotool({"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
        if (!found.isEmpty())
            return found;
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    return {};
}

// The window with the keyboard's focus: a question has it while it is open.
QString focusedWindowName() {
    return xdotool({"getwindowfocus", "getwindowname"}).trimmed();
}

QList<tormela::people::Entry> stored(const QString& path) {
    tormela::people::PeopleRegister reg(path);
    if (!reg.open())
        return {};
    return reg.list().value;
}

} // namespace

class X11RegisterTest : public QObject {
    Q_OBJECT

private slots:
    void shortcutsRegisterAndClipboard();
    void registerWindowKeys();
};

void X11RegisterTest::shortcutsRegisterAndClipboard() {
    const QString program = qEnvironmentVariable("TORMELA_PROGRAM");
    QVERIFY2(QFileInfo(program).isExecutable(), "TORMELA_PROGRAM names the program to drive");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: run under xvfb-run");

    QTemporaryDir home;
    runProgram(QStringLiteral("setxkbmap"), {"-layout", "us"});

    QProcess tormela;
    startProgram(tormela, home);
    QVERIFY(tormela.waitForStarted());
    const QString window = mainWindowOf(tormela);
    QVERIFY(!window.isEmpty());

    // Nothing is made before the register is used.
    const QString registerPath = home.filePath(".local/share/TORMELA/TORMELA/people.sqlite");
    QThread::msleep(300);
    QVERIFY(!QFileInfo::exists(registerPath));

    // The preset person, then with one letter less in the surname (Fam's end, BackSpace).
    // Its month 15 has no fix: the question before keeping it is answered with Enter, which
    // presses its first button, «Добавить как есть».
    const auto answerSlipsQuestion = [] {
        const QString question = findWindow("^TORMELA$", 20000);
        QVERIFY(!question.isEmpty());
        clickAt(question, {4, 4});
        xdotool({"key", "Return"});
    };
    clickControl(window, "Fam");
    xdotool({"key", "ctrl+shift+d"});
    answerSlipsQuestion();
    QTRY_COMPARE_WITH_TIMEOUT(stored(registerPath).size(), 1, 20000);
    QCOMPARE(stored(registerPath)[0].person,
             (tormela::gui::Person{"25.15.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"}));
    clickControl(window, "Fam");
    xdotool({"key", "End", "BackSpace", "ctrl+shift+d"});
    answerSlipsQuestion();
    QTRY_COMPARE_WITH_TIMEOUT(stored(registerPath).size(), 2, 20000);

    // The register window: select both, Tab to «Сравнить», press it.
    clickControl(window, "Fam"); // the keyboard back in the window after the question
    xdotool({"key", "ctrl+shift+o"});
    const QString registerWindow = findWindow("^Картотека$", 20000);
    QVERIFY(!registerWindow.isEmpty());
    // A slow start may miss the first click: then the keys are sent again.
    QString comparison;
    for (int attempt = 0; attempt < 3 && comparison.isEmpty(); ++attempt) {
        QThread::msleep(300);
        clickMiddle(registerWindow); // the list: Ctrl+F then goes to the search box
        xdotool({"key", "--delay", "150", "ctrl+f", "Tab", "ctrl+a", "Tab", "Tab", "space"});
        comparison = findWindow("^Сравнение тормел", 5000);
    }
    QVERIFY(!comparison.isEmpty());
    QString targets;
    for (int attempt = 0; attempt < 3 && !targets.contains("image/svg+xml"); ++attempt) {
        QThread::msleep(300);
        const QSize figure = tormela::gui::canvasPixelSize(); // the window's first row
        clickAt(comparison, {figure.width() / 2, figure.height() / 2});
        xdotool({"key", "ctrl+c"});
        QDeadlineTimer deadline(5000);
        while (!targets.contains("image/svg+xml") && !deadline.hasExpired()) {
            QThread::msleep(200);
            targets = QString::fromUtf8(
                runProgram("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"}));
        }
    }

    // Read by xclip, another X client.
    QVERIFY2(targets.contains("image/svg+xml"), qPrintable(targets));
    QVERIFY2(targets.contains("image/png"), qPrintable(targets));
    const QByteArray png =
        runProgram("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    QImage image;
    QVERIFY(image.loadFromData(png, "PNG"));
    QCOMPARE(image.width(), 601);
    QVERIFY(image.height() > 601);
    const QByteArray svg =
        runProgram("xclip", {"-selection", "clipboard", "-t", "image/svg+xml", "-o"});
    QVERIFY2(svg.contains("СИДОРОВ ИВАН ПЕТРОВИЧ") && svg.contains("СИДОРО ИВАН ПЕТРОВИЧ"),
             svg.left(600).constData());

    tormela.terminate();
    QVERIFY(tormela.waitForFinished(20000));
}

// The register window's keys in the real program: from the search box Down and F2 edit the
// note of the person found; Delete asks, Enter answers Нет; Да removes; Ctrl+Z brings the
// person back with the note; Down and Enter open the person in the main window; the window
// comes back at the size it was left.
void X11RegisterTest::registerWindowKeys() {
    const QString program = qEnvironmentVariable("TORMELA_PROGRAM");
    QVERIFY2(QFileInfo(program).isExecutable(), "TORMELA_PROGRAM names the program to drive");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: run under xvfb-run");
    QTemporaryDir home;
    runProgram(QStringLiteral("setxkbmap"), {"-layout", "us"});
    // Found by their years: xdotool garbles Cyrillic, not digits.
    const QString registerPath = home.filePath(".local/share/TORMELA/TORMELA/people.sqlite");
    {
        tormela::people::PeopleRegister reg(registerPath);
        QVERIFY(reg.open());
        QVERIFY(reg.addMany({{"01.02.1990", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"},
                             {"03.04.1985", "ПЁТР", "ИЛЬИЧ", "ПЕТРОВ"}}));
    }
    const auto personNamed = [&](const QString& surname) {
        for (const auto& entry : stored(registerPath))
            if (entry.person.surname == surname)
                return entry;
        return tormela::people::Entry{};
    };

    QProcess tormela;
    startProgram(tormela, home);
    QVERIFY(tormela.waitForStarted());
    const QString window = mainWindowOf(tormela);
    QVERIFY(!window.isEmpty());
    clickControl(window, "Fam");
    xdotool({"key", "ctrl+shift+o"});
    QString registerWindow = findWindow("^Картотека$", 20000);
    QVERIFY(!registerWindow.isEmpty());

    // Search, Down into the list, F2 on the note, typed, Enter.
    for (int attempt = 0; attempt < 3 && personNamed("СИДОРОВ").note.isEmpty(); ++attempt) {
        QThread::msleep(300);
        clickMiddle(registerWindow);
        xdotool({"key", "--delay", "150", "ctrl+f", "ctrl+a", "BackSpace"});
        xdotool({"type", "--delay", "50", "1990"});
        xdotool({"key", "--delay", "150", "Down", "F2", "ctrl+a"});
        xdotool({"type", "--delay", "50", "call back"});
        xdotool({"key", "Return"});
        QTest::qWait(1000);
    }
    QCOMPARE(personNamed("СИДОРОВ").note, QStringLiteral("call back"));

    // Delete asks; Enter gives its default answer, Нет.
    const QString question = QStringLiteral("Удаление из картотеки");
    xdotool({"key", "Delete"});
    QTRY_COMPARE_WITH_TIMEOUT(focusedWindowName(), question, 10000);
    xdotool({"key", "Return"});
    QTest::qWait(1000);
    QCOMPARE(stored(registerPath).size(), 2);
    // Without a window manager nobody gives the focus back when a question closes.
    const auto backToTheRegister = [&] {
        xdotool({"windowfocus", "--sync", registerWindow});
        QTest::qWait(300);
    };
    // Да, the button before Нет, removes.
    backToTheRegister();
    xdotool({"key", "Delete"});
    QTRY_COMPARE_WITH_TIMEOUT(focusedWindowName(), question, 10000);
    xdotool({"key", "--delay", "150", "shift+Tab", "space"});
    QTRY_COMPARE_WITH_TIMEOUT(stored(registerPath).size(), 1, 10000);
    // Ctrl+Z brings the person back, the note with them.
    backToTheRegister();
    xdotool({"key", "ctrl+z"});
    QTRY_COMPARE_WITH_TIMEOUT(stored(registerPath).size(), 2, 10000);
    QCOMPARE(personNamed("СИДОРОВ").note, QStringLiteral("call back"));

    // Down and Enter from the search box open the person: then the boxes hold them, and
    // Ctrl+Shift+D in the main window finds them already stored.
    const QDateTime before = personNamed("ПЕТРОВ").changed;
    xdotool({"key", "--delay", "150", "ctrl+f", "ctrl+a", "BackSpace"});
    xdotool({"type", "--delay", "50", "1985"});
    xdotool({"key", "--delay", "150", "Down", "Return"});
    QTest::qWait(1000);
    xdotool({"windowraise", window});
    QTest::qWait(300);
    clickControl(window, "Fam");
    xdotool({"key", "ctrl+shift+d"});
    QTRY_VERIFY_WITH_TIMEOUT(personNamed("ПЕТРОВ").changed > before, 10000);
    QCOMPARE(stored(registerPath).size(), 2);

    // The window's size is kept from one run to the next.
    xdotool({"windowsize", registerWindow, "900", "520"});
    QTest::qWait(500);
    const QSize resized = tormela::test::windowGeometry(registerWindow).size();
    xdotool({"windowfocus", "--sync", registerWindow});
    QTest::qWait(300);
    xdotool({"key", "ctrl+w"});
    QTest::qWait(500);
    tormela.terminate();
    QVERIFY(tormela.waitForFinished(20000));
    startProgram(tormela, home);
    QVERIFY(tormela.waitForStarted());
    const QString again = mainWindowOf(tormela);
    QVERIFY(!again.isEmpty());
    clickControl(again, "Fam");
    xdotool({"key", "ctrl+shift+o"});
    registerWindow = findWindow("^Картотека$", 20000);
    QVERIFY(!registerWindow.isEmpty());
    QTest::qWait(500);
    QCOMPARE(tormela::test::windowGeometry(registerWindow).size(), resized);
    tormela.terminate();
    QVERIFY(tormela.waitForFinished(20000));
}

TORMELA_QT_TEST_MAIN(QCoreApplication, X11RegisterTest)
#include "x11_register_test.moc"
