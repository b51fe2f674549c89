// The threads the register's list and its import share out their work over.
#include "widgets/work_threads.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace tormela::widgets {
namespace {

struct WorkThreads : QThreadPool {
    WorkThreads() { setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4)); }
};

} // namespace

QThreadPool& workThreads() {
    static WorkThreads threads;
    return threads;
}

} // namespace tormela::widgets
