// The main function of every Qt test: the application is made and started as the
// programs start theirs, so the tests run with the program's own fonts and texts.
#pragma once

#include "gui/startup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace tormela::test {

// A private runtime folder for whichever user runs the test, where none is usable.
inline void ensureRuntimeFolder() {
    const QFileInfo current(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (current.isDir() && current.isWritable())
        return;
    static QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
}

template <typename Application, typename Test> int runQtTest(int argc, char* argv[]) {
    ensureRuntimeFolder();
    Application app(argc, argv);
    gui::startApplication(gui::windowApplicationName());
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace tormela::test

#define TORMELA_QT_TEST_MAIN(Application, Test)                                                    \
    int main(int argc, char* argv[]) {                                                             \
        return tormela::test::runQtTest<Application, Test>(argc, argv);                            \
    }
