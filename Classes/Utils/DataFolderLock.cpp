/*
 * Uses flock() on a file in the folder to learn whether another process works there. acquireSole()
 * tries for the exclusive lock and otherwise settles for a shared one, and share() later
 * downgrades through the same descriptor.
 */
#include "Utils/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"

namespace {

constexpr char kLockName[] = "lumora.lock";
// Another process tidies the folder for a moment only; after this long it is stuck,
// and this one starts without waiting for it.
constexpr auto kShareWait = std::chrono::seconds(10);

// The open descriptor carries the lock, so it is kept after the calls return; -1 means no file is
// open.
int s_fd = -1;
std::string s_folder;

}  // namespace

bool DataFolderLock::acquireSole(const std::string& folder) {
    if (s_fd >= 0 && folder != s_folder) {
        ::close(s_fd);
        s_fd = -1;
    }
    s_folder = folder;
    // O_CLOEXEC keeps the descriptor out of programs started by exec, which would otherwise go on
    // holding the lock.
    if (s_fd < 0) s_fd = ::open((folder + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (s_fd < 0) {
        engine::logWarning("DATA: cannot lock %s%s (%s); the folder is left as it is", folder.c_str(),
                           kLockName, std::strerror(errno));
        return false;
    }
    if (::flock(s_fd, LOCK_EX | LOCK_NB) == 0) return true;
    engine::logInfo("DATA: another window of the game uses %s; the folder is left as it is", folder.c_str());
    const auto deadline = std::chrono::steady_clock::now() + kShareWait;
    // Polling every 20 ms instead of blocking is what lets the 10 s limit apply.
    while (::flock(s_fd, LOCK_SH | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            engine::logWarning("DATA: %s%s stays locked; starting without it", folder.c_str(), kLockName);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void DataFolderLock::share() {
    // flock() replaces the lock held on this descriptor rather than adding a second one.
    if (s_fd >= 0) ::flock(s_fd, LOCK_SH);
}
