// The main function of every Qt test: the application is made and started as the
// programs start theirs, so the tests run with the program's own fonts and texts.
#pragma once

#include "gui/startup.h"

#include <QTest>

namespace tormela::test {

template <typename Application, typename Test> int runQtTest(int argc, char* argv[]) {
    gui::prepareRuntimeFolder(); // as the programs do: the one set for the tests may be root's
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
