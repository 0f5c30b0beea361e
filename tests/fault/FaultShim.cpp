// Preloaded into a program under test: counts the operations that change files under
// one folder and stops the process (SIGKILL, as a crash or a power cut would) or fails
// the operation (EIO, as a broken disk would) at a chosen one.
//
//   LUMORA_FAULT_DIR   the folder whose files count (an absolute path prefix)
//   LUMORA_FAULT_AT    the 1-based operation to stop or fail at; 0 or unset: none
//   LUMORA_FAULT_MODE  "kill" (the default) or "fail"
//
// At a normal exit it prints "fault-shim: N operations" to the standard error, so a
// driver knows how many points there are to try.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stands in front of the C library calls that open, write, sync, rename, link and remove files,
// and hands them on to the library's own versions. Calls that take a path are judged by under();
// calls that take a descriptor are judged by the mark that the opening calls set and close()
// clears. Both routes meet in fault(), which numbers the operations in one sequence across all
// files and kinds of call. The check comes before the real call, so a faulted operation leaves
// nothing of itself on the disk.
constexpr int kMaxFds = 4096;

const char* g_dir = nullptr;
size_t g_dirLength = 0;
long g_at = 0;
bool g_kill = true;
long g_count = 0;
// True while the descriptor belongs to a file opened for writing under the folder. Numbers from
// 4096 up have no slot, so writes through them pass uncounted.
bool g_tracked[kMaxFds];

template <typename F>
F real(const char* name) {
    // RTLD_NEXT searches the objects loaded after this one; a plain lookup could find the wrapper
    // itself and recurse without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The raw system call keeps the shim's messages out of its own write() wrapper and out of stdio
// buffers, which SIGKILL would discard.
void say(const char* text) {
    ::syscall(SYS_write, 2, text, std::strlen(text));
}

__attribute__((constructor)) void setUp() {
    g_dir = std::getenv("LUMORA_FAULT_DIR");
    g_dirLength = g_dir ? std::strlen(g_dir) : 0;
    // Text that is not a number gives 0, which never matches because the count is at least 1 when
    // compared.
    if (const char* at = std::getenv("LUMORA_FAULT_AT")) g_at = std::atol(at);
    if (const char* mode = std::getenv("LUMORA_FAULT_MODE")) g_kill = std::strcmp(mode, "fail") != 0;
}

// SIGKILL skips destructors, so this line is absent from a run that was stopped.
__attribute__((destructor)) void report() {
    char line[96];
    std::snprintf(line, sizeof(line), "fault-shim: %ld operations\n", g_count);
    say(line);
}

bool under(const char* path) {
    // The length test comes first because comparing zero characters would match every path. Paths
    // are compared as written, so a relative one does not match an absolute folder.
    return g_dirLength > 0 && path && std::strncmp(path, g_dir, g_dirLength) == 0;
}

bool tracked(int fd) {
    return fd >= 0 && fd < kMaxFds && g_tracked[fd];
}

void track(int fd, bool on) {
    if (fd >= 0 && fd < kMaxFds) g_tracked[fd] = on;
}

// Counts one operation; true when it must fail (errno set). Does not return when the
// process is to stop here.
bool fault(const char* what, const char* path) {
    ++g_count;
    // Equality makes the fault happen once: with g_at 3, operations 1 and 2 pass, 3 fails, and 4
    // onwards run normally, which lets the program's recovery work.
    if (g_count != g_at) return false;
    char line[512];
    std::snprintf(line, sizeof(line), "fault-shim: %s at operation %ld: %s %s\n", g_kill ? "stop" : "failure",
                  g_count, what, path ? path : "");
    say(line);
    if (g_kill) ::raise(SIGKILL);
    // Set after say(), whose system call may change errno.
    errno = EIO;
    return true;
}

// O_RDONLY has no bits set, so plain reads do not count. O_CREAT and O_TRUNC count by themselves
// because they change the folder.
bool writes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

template <typename Open>
int openCounted(Open open, const char* name, const char* path, int flags, mode_t mode) {
    const bool counted = writes(flags) && under(path);
    if (counted && fault(name, path)) return -1;
    int fd = open(path, flags, mode);
    // Also stores false, which clears a stale mark on a reused number. A failed open gives -1,
    // which track() ignores.
    track(fd, counted);
    return fd;
}

mode_t modeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// Returns -1 when the caller must fail, 0 when it should go on.
int fdFault(const char* what, int fd) {
    if (!tracked(fd)) return 0;
    return fault(what, "") ? -1 : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return openCounted(real<int (*)(const char*, int, ...)>("open"), "open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return openCounted(real<int (*)(const char*, int, ...)>("open64"), "open", path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    auto next = real<int (*)(int, const char*, int, ...)>("openat");
    return openCounted([&](const char* p, int f, mode_t m) { return next(dirfd, p, f, m); }, "open", path,
                       flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    auto next = real<int (*)(int, const char*, int, ...)>("openat64");
    return openCounted([&](const char* p, int f, mode_t m) { return next(dirfd, p, f, m); }, "open", path,
                       flags, mode);
}

int mkstemp(char* pattern) {
    const bool counted = under(pattern);
    if (counted && fault("mkstemp", pattern)) return -1;
    int fd = real<int (*)(char*)>("mkstemp")(pattern);
    track(fd, counted);
    return fd;
}

int mkstemp64(char* pattern) {
    const bool counted = under(pattern);
    if (counted && fault("mkstemp", pattern)) return -1;
    int fd = real<int (*)(char*)>("mkstemp64")(pattern);
    track(fd, counted);
    return fd;
}

int close(int fd) {
    // Cleared before the real close: afterwards another thread may be given the same number, and
    // its new mark would be erased.
    track(fd, false);
    return real<int (*)(int)>("close")(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (fdFault("write", fd)) return -1;
    return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    if (fdFault("pwrite", fd)) return -1;
    return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    if (fdFault("pwrite", fd)) return -1;
    return real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, data, size, at);
}

ssize_t writev(int fd, const iovec* parts, int count) {
    if (fdFault("writev", fd)) return -1;
    return real<ssize_t (*)(int, const iovec*, int)>("writev")(fd, parts, count);
}

int fsync(int fd) {
    if (fdFault("fsync", fd)) return -1;
    return real<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    if (fdFault("fdatasync", fd)) return -1;
    return real<int (*)(int)>("fdatasync")(fd);
}

int ftruncate(int fd, off_t length) {
    if (fdFault("ftruncate", fd)) return -1;
    return real<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    if (fdFault("ftruncate", fd)) return -1;
    return real<int (*)(int, off64_t)>("ftruncate64")(fd, length);
}

int rename(const char* from, const char* to) {
    // A move across the folder's edge counts, and one within it counts once.
    if ((under(from) || under(to)) && fault("rename", to)) return -1;
    return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if ((under(from) || under(to)) && fault("rename", to)) return -1;
    return real<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int link(const char* from, const char* to) {
    // Only the new name matters, since linking adds no entry where the old one is.
    if (under(to) && fault("link", to)) return -1;
    return real<int (*)(const char*, const char*)>("link")(from, to);
}

int unlink(const char* path) {
    if (under(path) && fault("unlink", path)) return -1;
    return real<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    if (under(path) && fault("unlink", path)) return -1;
    return real<int (*)(int, const char*, int)>("unlinkat")(dirfd, path, flags);
}

}  // extern "C"
