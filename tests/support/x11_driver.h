// Driving the real program on an X server, as a user would: starting it in a private home,
// finding its windows and clicking into them with xdotool, where the window's design puts
// its controls. For tests run under xvfb-run (tormela_add_x11_test).
#pragma once

#include "core/form_design.h"
#include "gui/twips.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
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

// Where a window is on the screen, and its size.
inline QRect windowGeometry(const QString& window) {
    QRect geometry;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        const int value = line.section('=', 1).toInt();
        if (line.startsWith("X="))
            geometry.moveLeft(value);
        else if (line.startsWith("Y="))
            geometry.moveTop(value);
        else if (line.startsWith("WIDTH="))
            geometry.setWidth(value);
        else if (line.startsWith("HEIGHT="))
            geometry.setHeight(value);
    }
    return geometry;
}

// Without a window manager the keyboard goes where the last click put it.
inline void clickAt(const QString& window, QPoint point) {
    const QPoint origin = windowGeometry(window).topLeft();
    xdotool({"mousemove", QString::number(origin.x() + point.x()),
             QString::number(origin.y() + point.y()), "click", "1"});
    QThread::msleep(200);
}

// A click in the middle of a window.
inline void clickMiddle(const QString& window) {
    const QRect geometry = windowGeometry(window);
    clickAt(window, {geometry.width() / 2, geometry.height() / 2});
}

// Where the design puts a control of the main window, in pixels of its client area.
inline QRect controlRect(const char* name) {
    for (const ControlDesign& control : Form1Design)
        if (qstrcmp(control.name, name) == 0)
            return gui::rectFromTwips(control.left, control.top, control.width, control.height);
    qFatal("no control %s in the window's design", name);
}

// A click in the middle of a control of the main window.
inline void clickControl(const QString& window, const char* name) {
    clickAt(window, controlRect(name).center());
}

// A click on the canvas below the figure: the canvas takes the keyboard, nothing is picked.
inline void clickBelowTheFigure(const QString& window) {
    const QRect canvas = controlRect("Picture1");
    clickAt(window, {canvas.center().x(), canvas.bottom() - canvas.height() / 25});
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
