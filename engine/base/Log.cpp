#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
bool gVerbose = false;
LogObserver gObserver;
AssertObserver gAssertObserver;

std::string formatv(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(size));
}

const char* levelName(LogLevel level) {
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
}  // namespace

void setLogVerbose(bool verbose) {
    gVerbose = verbose;
}
void setLogObserver(LogObserver observer) {
    gObserver = std::move(observer);
}
void setAssertObserver(AssertObserver observer) {
    gAssertObserver = std::move(observer);
}

void logMessage(LogLevel level, const std::string& message) {
    if (level != LogLevel::Debug || gVerbose) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), message.c_str());
    }
    if (gObserver) gObserver(level, message);
}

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
