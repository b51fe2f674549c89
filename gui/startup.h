// The one start-up routine of every program of the project: both executables, the tools,
// the benchmarks and the tests.
#pragma once

#include <QString>

#include <functional>

class QWindow;

namespace tormela::gui {

// Call right after the application object is made. Sets the application's and the
// organisation's names, the version, the desktop entry, the font substitutions for the
// design's Windows fonts, and loads Qt's own Russian texts.
void startApplication(const QString& applicationName);

// The windows' icon, drawn for each size, set once the window has been put on the screen for
// the first time (at once without a window): reading its five pictures is no part of the
// first frame.
void setWindowIconOnceShown(QWindow* window);

// Runs `work` once the window has handled its first exposure, where it paints and shows its
// first frame: at once when it already shows, or without a window. For what the first frame
// can do without.
void callOnceShown(QWindow* window, std::function<void()> work);

// Call before the application object is made: points XDG_RUNTIME_DIR at a private folder
// when it names none usable, so that Qt neither warns nor guesses.
void prepareRuntimeFolder();

// The application name the window program and its tests run under: the message boxes'
// title.
QString windowApplicationName();

} // namespace tormela::gui
