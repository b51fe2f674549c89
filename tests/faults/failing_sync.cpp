// Preloaded into a test: fsync and fdatasync fail with EIO for files under the folder named by
// TORMELA_FAIL_SYNC_UNDER, as a disk that reports its error only when syncing does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool failsHere(int descriptor) {
    const char* folder = std::getenv("TORMELA_FAIL_SYNC_UNDER");
    if (!folder || !*folder)
        return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length < 0)
        return false;
    target[length] = '\0';
    return std::strncmp(target, folder, std::strlen(folder)) == 0;
}

using SyncFunction = int (*)(int);

// EIO for a file under the folder, else what the real function answers.
int syncOrFail(int descriptor, SyncFunction real) {
    if (failsHere(descriptor)) {
        errno = EIO;
        return -1;
    }
    return real(descriptor);
}

SyncFunction next(const char* name) {
    return reinterpret_cast<SyncFunction>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int descriptor) {
    static const auto real = next("fsync");
    return syncOrFail(descriptor, real);
}

extern "C" int fdatasync(int descriptor) {
    static const auto real = next("fdatasync");
    return syncOrFail(descriptor, real);
}
