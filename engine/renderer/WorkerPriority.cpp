#include "engine/renderer/WorkerPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
// Nice 10 against the frame's 0: about a tenth of a core's time when both want it.
constexpr int kWorkerNice = 10;
}  // namespace

void lowerWorkerPriority() {
#if defined(__linux__)
    // On Linux a thread's nice value is its own: this leaves the rest of the process alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
}

}  // namespace engine
