// The window program's command line: what it answers before any window is made.
#pragma once

#include <QStringList>

#include <optional>

namespace tormela::widgets {

// Before the application object: answers --help and --version without a display, and
// refuses to start where there is no display to open the window on. Returns the exit
// status when the program ends here.
std::optional<int> answerWithoutWindow(int argc, char* argv[]);

// After the application object has taken Qt's own options: anything left is a usage
// error. Returns the exit status then.
std::optional<int> refuseOtherArguments(const QStringList& arguments);

} // namespace tormela::widgets
