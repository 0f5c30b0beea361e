/*
 * Formats log lines, prints them to stderr and passes them to a single observer. The level
 * functions format their text and call logMessage, which queues it on other threads; on the main
 * thread it delivers the queued lines first, then its own. Queued lines therefore wait until the
 * main thread logs something. Assertions bypass the queue: logAssert prints and notifies its own
 * observer at once, on the calling thread.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {
bool gVerbose = false;
LogObserver gObserver;
AssertObserver gAssertObserver;
// Static initialisation runs on the main thread.
const std::thread::id gMainThread = std::this_thread::get_id();
std::mutex gWaitingMutex;
std::vector<std::pair<LogLevel, std::string>> gWaiting;

// A va_list cannot be reused after vsnprintf has consumed it, so the measuring pass works on a
// copy. A formatting error and an empty result both give an empty string.
std::string formatv(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return {};
    // The extra byte holds the terminating null: "abc" measures 3 and needs a buffer of 4.
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(size));
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void setLogVerbose(bool verbose) {
    gVerbose = verbose;
}
void setLogObserver(LogObserver observer) {
    gObserver = std::move(observer);
}
void setAssertObserver(AssertObserver observer) {
    gAssertObserver = std::move(observer);
}

namespace {
void deliver(LogLevel level, const std::string& message) {
    if (level != LogLevel::Debug || gVerbose) {
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), message.c_str());
    }
    // The observer also receives debug lines that are not printed.
    if (gObserver) gObserver(level, message);
}
}  // namespace

void logMessage(LogLevel level, const std::string& message) {
    std::vector<std::pair<LogLevel, std::string>> waiting;
    {
        std::lock_guard<std::mutex> lock(gWaitingMutex);
        if (std::this_thread::get_id() != gMainThread) {
            gWaiting.emplace_back(level, message);
            return;
        }
        // Taking the queue under the lock and delivering after it is released lets an observer log
        // in turn without locking the same mutex twice.
        waiting.swap(gWaiting);
    }
    for (const auto& line : waiting) deliver(line.first, line.second);
    deliver(level, message);
}

// A macro because va_start must run in the variadic function itself; it relies on the parameter
// being named format.
#define ENGINE_LOG_BODY(level)                \
    va_list args;                             \
    va_start(args, format);                   \
    std::string text = formatv(format, args); \
    va_end(args);                             \
    logMessage(level, text)

void logDebug(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Debug);
}
void logInfo(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Info);
}
void logWarning(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Warning);
}
void logError(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Error);
}

void logAssert(const char* message, const char* file, const char* function, int line) {
    std::fprintf(stderr, "[assert] %s (%s, %s, line %d)\n", message, file, function, line);
    if (gAssertObserver) gAssertObserver(message);
}

}  // namespace engine
