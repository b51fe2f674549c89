// The window program's command line: what it answers before any window is made.
#pragma once

#include <QStringList>

#include <optional>

namespace tormela::widgets {

// Before the application object: answers --help and --version without a display, and
// refuses to start where there is no display to open the window on. Returns the exit
// status when the program ends here.
std::optional<int> answerWithoutWindow(int argc, char* argv[]);

// Around making the application object: where a display is named but cannot be opened, Qt
// would abort with advice about reinstalling; the program says there is no display and
// exits with status 1 instead. Qt's platform warnings of that moment are held back.
void guardPlatformStart();
void endPlatformGuard();

// After the application object has taken Qt's own options: anything left is a usage
// error. Returns the exit status then.
std::optional<int> refuseOtherArguments(const QStringList& arguments);

} // namespace tormela::widgets
