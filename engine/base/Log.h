#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// printf-style logging to stderr. Messages carry their module tag in the text
// ("TEXTURE: cannot load ..."). Debug lines are printed only when verbose. Lines logged
// on another thread than the main one wait, and are printed and observed on the main
// thread before its next line, so observers run on the main thread only.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logMessage(LogLevel level, const std::string& message);

void setLogVerbose(bool verbose);

// "debug", "info", "warning" or "error": the level as log lines and the trace name it.
const char* logLevelName(LogLevel level);

// The assertion log: prints message, source file, function and line, and carries on.
void logAssert(const char* message, const char* file, const char* function, int line);

// Observers see every line (the trace records warnings, errors and assertions).
using LogObserver = std::function<void(LogLevel level, const std::string& message)>;
using AssertObserver = std::function<void(const std::string& message)>;
void setLogObserver(LogObserver observer);
void setAssertObserver(AssertObserver observer);

}  // namespace engine

// Reports a broken precondition through the assertion log and carries on.
#define ENGINE_ASSERT(cond, message)                                               \
    do {                                                                           \
        if (!(cond)) ::engine::logAssert((message), __FILE__, __func__, __LINE__); \
    } while (0)
