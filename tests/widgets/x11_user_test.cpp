// Drives the real tormela program in an X server like a user: types names, builds,
// saves, answers Yes, and checks the bitmap it wrote; saves a figure through the file
// dialog and copies it for another X client. Run under xvfb-run.
#include "tests/support/node_points.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/x11_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using tormela::gui::pointFromTwips;
using tormela::test::clickBelowTheFigure;
using tormela::test::clickControl;
using tormela::test::controlRect;
using tormela::test::mainWindowOf;
using tormela::test::NodeCentre;
using tormela::test::NodePoint;
using tormela::test::runProgram;
using tormela::test::startProgram;
using tormela::test::xdotool;

// KOI8-R codes of the lowercase letters: the X keysym of a Cyrillic letter is 0x600 + that code.
constexpr std::pair<char16_t, int> Koi8Lowercase[] = {
    {u'а', 0xC1}, {u'б', 0xC2}, {u'в', 0xD7}, {u'г', 0xC7}, {u'д', 0xC4}, {u'е', 0xC5},
    {u'ё', 0xA3}, {u'ж', 0xD6}, {u'з', 0xDA}, {u'и', 0xC9}, {u'й', 0xCA}, {u'к', 0xCB},
    {u'л', 0xCC}, {u'м', 0xCD}, {u'н', 0xCE}, {u'о', 0xCF}, {u'п', 0xD0}, {u'р', 0xD2},
    {u'с', 0xD3}, {u'т', 0xD4}, {u'у', 0xD5}, {u'ф', 0xC6}, {u'х', 0xC8}, {u'ц', 0xC3},
    {u'ч', 0xDE}, {u'ш', 0xDB}, {u'щ', 0xDD}, {u'ъ', 0xDF}, {u'ы', 0xD9}, {u'ь', 0xD8},
    {u'э', 0xDC}, {u'ю', 0xC0}, {u'я', 0xD1},
};

QString capitalKeysym(QChar capital) {
    const QChar lower = capital.toLower();
    for (auto [letter, code] : Koi8Lowercase)
        if (letter == lower.unicode())
            return QStringLiteral("shift+0x%1").arg(0x600 + code, 0, 16);
    return {};
}

QStringList visibleWindows(const QProcess& tormela) {
    return xdotool({"search", "--onlyvisible", "--pid", QString::number(tormela.processId())})
        .split('\n', Qt::SkipEmptyParts);
}

} // namespace

class X11UserTest : public QObject {
    Q_OBJECT

private slots:
    void userBuildsSavesAndQuits();
    void userSavesAsThroughTheDialogAndCopies();
};

void X11UserTest::userBuildsSavesAndQuits() {
    const QString program = qEnvironmentVariable("TORMELA_PROGRAM");
    QVERIFY2(QFileInfo(program).isExecutable(), "TORMELA_PROGRAM names the program to drive");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: run under xvfb-run");

    QTemporaryDir home;
    runProgram(QStringLiteral("setxkbmap"), {"-layout", "ru,us"});

    QProcess tormela;
    startProgram(tormela, home);
    QVERIFY(tormela.waitForStarted());

    const QString window = mainWindowOf(tormela);
    QVERIFY(!window.isEmpty());
    // Retypes a box: a click into it, then the letters by keysym.
    auto retype = [&](const char* box, const QString& text) {
        clickControl(window, box);
        xdotool({"key", "End"});
        xdotool({"key", "--repeat", "20", "BackSpace"});
        QStringList keys = {"key", "--delay", "30"};
        for (QChar letter : text)
            keys << capitalKeysym(letter);
        xdotool(keys);
    };
    retype("Name_1", QStringLiteral("ЩЗ")); // 9 9, a loop at node 9
    retype("Otch", QStringLiteral("Ш"));    // 8
    retype("Fam", QStringLiteral("Ж"));     // 8, a loop at node 8
    clickControl(window, "GetTormela");
    clickControl(window, "SavePic");

    // The question: Yes is the default button.
    const QString saved = home.filePath("Pictures/111.bmp");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), 20000);
    // Wait for the question's own window, then give it the keyboard.
    QStringList windows;
    QTRY_VERIFY_WITH_TIMEOUT((windows = xdotool({"search", "--onlyvisible", "--pid",
                                                 QString::number(tormela.processId())})
                                            .split('\n', Qt::SkipEmptyParts))
                                     .size() >= 2,
                             20000);
    for (const QString& box : windows)
        if (box != window)
            xdotool({"windowfocus", "--sync", box});
    xdotool({"key", "Return"});
    QVERIFY2(tormela.waitForFinished(20000), "Yes ends the program");
    QCOMPARE(tormela.exitCode(), 0);

    const QImage bitmap(saved);
    QCOMPARE(bitmap.size(), QSize(1052, 665));
    QCOMPARE(bitmap.depth(), 32); // loaded; the file itself is 24-bit, checked below
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(30).mid(28, 2), QByteArray("\x18\x00", 2));
    const QPoint canvas = controlRect("Picture1").topLeft();
    for (int digit : {1, 5, 9}) {
        const NodePoint node = NodeCentre(digit);
        QCOMPARE(bitmap.pixelColor(canvas + pointFromTwips(node.x, node.y).toPoint()),
                 QColor(Qt::black));
    }
    QCOMPARE(bitmap.pixelColor(canvas + QPoint(484, 466)), QColor(Qt::black)); // loop beside node 9
    QCOMPARE(bitmap.pixelColor(canvas + QPoint(266, 484)), QColor(Qt::black)); // loop below node 8
}

void X11UserTest::userSavesAsThroughTheDialogAndCopies() {
    const QString program = qEnvironmentVariable("TORMELA_PROGRAM");
    QVERIFY2(QFileInfo(program).isExecutable(), "TORMELA_PROGRAM names the program to drive");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: run under xvfb-run");
    // The preset person needs no Cyrillic typing; the file name is Latin.
    runProgram(QStringLiteral("setxkbmap"), {"-layout", "us"});

    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath("Pictures"));
    QProcess tormela;
    startProgram(tormela, home);
    QVERIFY(tormela.waitForStarted());
    const QString window = mainWindowOf(tormela);
    QVERIFY(!window.isEmpty());
    // The icon reaches the window manager in each size drawn for it (Qt leaves out the
    // 256-pixel one), once the window is shown.
    QString icon;
    QTRY_VERIFY_WITH_TIMEOUT(
        (icon = QString::fromUtf8(runProgram("xprop", {"-id", window, "_NET_WM_ICON"})))
            .contains("Icon (48 x 48)"),
        20000);
    for (int size : {16, 24, 32})
        QVERIFY2(icon.contains(QStringLiteral("Icon (%1 x %1)").arg(size)),
                 qPrintable(icon.left(200)));
    clickControl(window, "GetTormela"); // the preset person
    clickBelowTheFigure(window);        // the keyboard comes to the canvas

    // Ctrl+Shift+S opens Qt's file dialog on the pictures folder, with the file name box
    // focused; a name typed there and Enter save the figure.
    xdotool({"key", "ctrl+shift+s"});
    QStringList windows;
    QTRY_VERIFY_WITH_TIMEOUT((windows = visibleWindows(tormela)).size() >= 2, 20000);
    for (const QString& dialog : windows)
        if (dialog != window)
            xdotool({"windowfocus", "--sync", dialog});
    QThread::msleep(300);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "30", "x11-figure.png"});
    xdotool({"key", "Return"});
    const QString saved = home.filePath("Pictures/x11-figure.png");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindows(tormela).size() == 1, 20000);

    QTemporaryDir reference;
    const QString rendered = reference.filePath("reference.png");
    QProcess renderer;
    renderer.start(qEnvironmentVariable("TORMELA_RENDER"),
                   {"--date", "25.15.2015", "--name", "ИВАН", "--patronymic", "ПЕТРОВИЧ",
                    "--surname", "СИДОРОВ", "--output", rendered});
    QVERIFY(renderer.waitForFinished(20000));
    const QImage expected = QImage(rendered).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!expected.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(QImage(saved).convertToFormat(QImage::Format_RGB32), expected, 5000);

    // Ctrl+Shift+C, and another X client reads the PNG from the clipboard.
    clickBelowTheFigure(window);
    xdotool({"key", "ctrl+shift+c"});
    QByteArray targets;
    QTRY_VERIFY_WITH_TIMEOUT(
        (targets = runProgram("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"}))
            .contains("image/png"),
        20000);
    QVERIFY2(targets.contains("image/svg+xml"), targets.constData());
    const QByteArray png =
        runProgram("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    QVERIFY(png.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), expected);

    // Shift+F10 on the canvas opens its menu; the keyboard picks the fourth command, the
    // explanation, which opens a window of its own.
    clickBelowTheFigure(window);
    xdotool({"key", "shift+F10"});
    QThread::msleep(500);
    xdotool({"key", "--delay", "100", "Down", "Down", "Down", "Down", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(
        !xdotool({"search", "--onlyvisible", "--pid", QString::number(tormela.processId()),
                  "--name", "Расшифровка"})
             .isEmpty(),
        20000);

    tormela.terminate();
    QVERIFY(tormela.waitForFinished(20000));
}

TORMELA_QT_TEST_MAIN(QCoreApplication, X11UserTest)
#include "x11_user_test.moc"
