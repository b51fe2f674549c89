// The application the window benchmarks run in: off screen, at scale 1, with the runtime
// folder, fonts and texts the program itself starts with.
#pragma once

#include "gui/startup.h"

#include <QApplication>

namespace tormela::bench {

// Set before QApplication reads them.
struct OffscreenEnvironment {
    OffscreenEnvironment() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_SCALE_FACTOR", "1");
        gui::prepareRuntimeFolder();
    }
};

class OffscreenApplication : private OffscreenEnvironment, public QApplication {
public:
    OffscreenApplication(int& argc, char** argv) : QApplication(argc, argv) {
        gui::startApplication(gui::windowApplicationName());
    }
};

} // namespace tormela::bench
