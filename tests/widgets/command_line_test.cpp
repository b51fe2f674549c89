// Both programs started from a terminal with a bare environment: no display, no runtime
// folder, any locale. They answer in Russian, say nothing they were not asked, and the
// window program refuses to start without a display instead of aborting.
#include "tests/support/qt_test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

QString program(const QString& name) {
    return qEnvironmentVariable(name == "tormela" ? "TORMELA_PROGRAM" : "TORMELA_RENDER");
}

// Only what a login shell without a graphical session has, plus the given variables.
QProcessEnvironment bareEnvironment(const QTemporaryDir& home, const QStringList& variables) {
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    environment.insert("HOME", home.path());
    environment.insert("TMPDIR", home.path());
    environment.insert("LANG", "en_US.UTF-8");
    // The sanitizer build's settings (suppressions of the system libraries' caches) go along.
    for (const char* sanitizer : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(sanitizer))
            environment.insert(sanitizer, qEnvironmentVariable(sanitizer));
    for (const QString& variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return environment;
}

// A display number no X server on this machine answers to.
QString unusedDisplay() {
    for (int number = 77; number < 1000; ++number)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    return QStringLiteral(":999");
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void windowStartsQuietly();
};

void CommandLineTest::answers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // patterns of the whole output
    QTest::addColumn<QString>("err");

    // Qt's own line for --help, in Russian through Qt's translation.
    const QString help = "Использование: \\S*tormela(-render)? \\[параметры\\]\\n(.*\\n)*"
                         "  -h, --help +[^\\n]*справк[^\\n]*\\n(.*\\n)*";
    const QString version = "TORMELA \\d+\\.\\d+\\.\\d+\\n";
    QTest::newRow("tormela --help")
        << "tormela" << QStringList{"--help"} << QStringList() << 0 << help << "";
    QTest::newRow("tormela -h") << "tormela" << QStringList{"-h"} << QStringList() << 0 << help
                                << "";
    QTest::newRow("tormela --version")
        << "tormela" << QStringList{"--version"} << QStringList() << 0 << version << "";
    QTest::newRow("tormela -v") << "tormela" << QStringList{"-v"} << QStringList() << 0 << version
                                << "";
    QTest::newRow("tormela without a display")
        << "tormela" << QStringList() << QStringList() << 1 << ""
        << "tormela: нет графического дисплея \\(не заданы DISPLAY и WAYLAND_DISPLAY\\), окно "
           "открыть негде\\.\\n";
    // A display that is named but cannot be opened: no abort, no advice about reinstalling.
    const QString unusable = "tormela: не удалось открыть графический дисплей, окно открыть "
                             "негде\\.\\n";
    QTest::newRow("tormela with an unreachable X display")
        << "tormela" << QStringList() << QStringList{"DISPLAY=" + unusedDisplay()} << 1 << ""
        << unusable;
    QTest::newRow("tormela with xcb named and no display")
        << "tormela" << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb"} << 1 << "" << unusable;
    QTest::newRow("tormela with a Wayland display that is not there")
        << "tormela" << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-77"} << 1 << ""
        << unusable;
    QTest::newRow("tormela with an unknown option")
        << "tormela" << QStringList{"--colour"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 2
        << ""
        << "tormela: [^\\n]*«colour»[^\\n]*\\nСправка: tormela --help\\n";
    QTest::newRow("tormela-render --help")
        << "tormela-render" << QStringList{"--help"} << QStringList() << 0 << help << "";
    // Captions only: the run must print them and nothing else, whatever the runtime folder.
    const QStringList captions{"--date",       "1.1.1", "--name",    "А",
                               "--patronymic", "Б",     "--surname", "В"};
    const QString captionLines = "1 11 111\\n1 2 3\\n";
    // The date 1.1.1 holds slips: each is a warning line on stderr.
    const QString slipWarnings = "(tormela-render: предупреждение: [^\\n]*\\n)+";
    QTest::newRow("tormela-render, no runtime folder")
        << "tormela-render" << captions << QStringList() << 0 << captionLines << slipWarnings;
    QTest::newRow("tormela-render, a missing runtime folder")
        << "tormela-render" << captions << QStringList{"XDG_RUNTIME_DIR=/nonexistent/runtime"} << 0
        << captionLines << slipWarnings;
    QTest::newRow("tormela-render, a platform named that has no display")
        << "tormela-render" << captions << QStringList{"QT_QPA_PLATFORM=xcb"} << 0 << captionLines
        << slipWarnings;
    QTest::newRow("tormela-render, a shared runtime folder")
        << "tormela-render" << captions << QStringList{"XDG_RUNTIME_DIR=/tmp"} << 0 << captionLines
        << slipWarnings;
}

void CommandLineTest::answers() {
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(bareEnvironment(home, variables));
    process.start(program(name), arguments);
    QVERIFY2(process.waitForFinished(20000), "ended without a window");
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const auto whole = [](const QString& pattern) {
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
    };
    QVERIFY2(whole(out).match(output).hasMatch(), qPrintable(output));
    QVERIFY2(whole(err).match(errors).hasMatch(), qPrintable(errors));
    QVERIFY2(!output.contains("Displays"), qPrintable(output));
}

void CommandLineTest::windowStartsQuietly() {
    // The window opens offscreen and stays; all it may print in its first second is nothing.
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(bareEnvironment(home, {"QT_QPA_PLATFORM=offscreen"}));
    process.start(program("tormela"), {});
    QVERIFY(process.waitForStarted());
    QVERIFY2(!process.waitForFinished(1500), qPrintable(process.readAllStandardError()));
    // Its runtime folder is a private one of its own.
    const QFileInfo runtime(home.filePath(QString("runtime-%1").arg(::getuid())));
    QVERIFY(runtime.isDir());
    QCOMPARE(runtime.permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadUser |
                                                 QFile::WriteUser | QFile::ExeUser);
    process.terminate();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
}

TORMELA_QT_TEST_MAIN(QCoreApplication, CommandLineTest)

#include "command_line_test.moc"
