// Driving the real program on an X server, as a user would: starting it in a private home,
// finding its windows and clicking into them with xdotool. For tests run under xvfb-run.
#pragma once

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace tormela::test {

// What a helper program writes; a failure is reported as a warning and gives what came.
inline QByteArray runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return process.readAllStandardOutput();
}

inline QString xdotool(const QStringList& arguments) {
    return QString::fromUtf8(runProgram(QStringLiteral("xdotool"), arguments)).trimmed();
}

inline QPoint windowOrigin(const QString& window) {
    QPoint origin;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("X="))
            origin.setX(line.mid(2).toInt());
        if (line.startsWith("Y="))
            origin.setY(line.mid(2).toInt());
    }
    return origin;
}

// Without a window manager the keyboard goes where the last click put it.
inline void clickAt(const QString& window, QPoint point) {
    const QPoint origin = windowOrigin(window);
    xdotool({"mousemove", QString::number(origin.x() + point.x()),
             QString::number(origin.y() + point.y()), "click", "1"});
    QThread::msleep(200);
}

// The program named by TORMELA_PROGRAM in a private home, on the X server.
inline void startProgram(QProcess& tormela, const QTemporaryDir& home) {
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.remove("XDG_DATA_HOME");
    environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_SCALE_FACTOR", "1");
    tormela.setProcessEnvironment(environment);
    tormela.setProcessChannelMode(QProcess::ForwardedChannels);
    tormela.start(qEnvironmentVariable("TORMELA_PROGRAM"), {});
}

// The program's first window, once it shows.
inline QString mainWindowOf(const QProcess& tormela) {
    return xdotool(
               {"search", "--sync", "--onlyvisible", "--pid", QString::number(tormela.processId())})
        .section('\n', 0, 0);
}

} // namespace tormela::test
