// The threads the register's list and its import share out their work over.
#pragma once

class QThreadPool;

namespace tormela::widgets {

// Four threads at most: on a loaded machine more made the register window open no sooner,
// and every thread that allocates keeps a malloc arena of its own with its own free memory
// (with one a core, the register benchmark's peak rose from 155 MB to 177 MB).
QThreadPool& workThreads();

} // namespace tormela::widgets
