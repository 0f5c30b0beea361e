#include "engine/renderer/WorkerPriority.h"

#include <algorithm>
#include <cerrno>

#if defined(__linux__)
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
// Nice 10 below the frame's: about a tenth of a core's time when both want it.
constexpr int kWorkerNiceStep = 10;
constexpr int kLowestNice = 19;
}  // namespace

void lowerWorkerPriority() {
#if defined(__linux__)
    // On Linux a thread's nice value is its own: this leaves the rest of the process alone.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, thread);
    if (errno != 0) return;
    setpriority(PRIO_PROCESS, thread, std::min(own + kWorkerNiceStep, kLowestNice));
#endif
}

void nameWorkerThread(const char* name) {
#if defined(__linux__)
    pthread_setname_np(pthread_self(), name);
#endif
}

}  // namespace engine
