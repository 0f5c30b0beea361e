/*
 * Turns events into JSON lines and sends them to a file or to a sink, not both, since opening
 * either closes the other first. Opening also installs log and assertion observers, which feed
 * warnings, errors and assertions back into record(). _mutex guards the file and the sink. It is
 * not recursive, so code running under it must not log a warning or an error, or call record()
 * again.
 */
#include "engine/base/Trace.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::string dumpJson(const nlohmann::json& value) {
    // Paths and messages may carry bytes that are not UTF-8; they must not stop the trace.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An object of the fields, sorted by name; a name given again keeps its first value.
nlohmann::json toJson(const TraceFields& fields) {
    nlohmann::json object = nlohmann::json::object();
    for (const TraceField& field : fields) {
        // std::visit picks the JSON type from the stored alternative, so true stays a boolean and
        // 1 a number.
        object.emplace(field.name, std::visit([](const auto& value) { return nlohmann::json(value); },
                                              field.value.get()));
    }
    return object;
}

}  // namespace

Trace& Trace::instance() {
    static Trace trace;
    return trace;
}

Trace::~Trace() {
    close();
}

bool Trace::open(const std::string& path) {
    close();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        logError("TRACE: cannot create %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _file = file;
    }
    // Called after the lock is released, because the observers it installs take the same mutex in
    // record().
    observeLog();
    return true;
}

void Trace::openSink(std::function<void(const std::string& line)> sink) {
    close();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _sink = std::move(sink);
    }
    observeLog();
}

void Trace::observeLog() {
    setLogObserver([](LogLevel level, const std::string& message) {
        if (level == LogLevel::Warning || level == LogLevel::Error) {
            Trace::instance().record("log", {{"level", logLevelName(level)}, {"message", message}});
        }
    });
    setAssertObserver([](const std::string& message) {
        Trace::instance().record("assert", {{"message", message}});
    });
}

void Trace::close() {
    std::FILE* file;
    bool hadSink;
    {
        // Detaching under the lock means that a record() on another thread either completes its
        // write first or finds no destination, so fclose does not run on a file in use.
        std::lock_guard<std::mutex> lock(_mutex);
        file = _file;
        _file = nullptr;
        hadSink = static_cast<bool>(_sink);
        _sink = nullptr;
    }
    if (!file && !hadSink) return;
    setLogObserver(nullptr);
    setAssertObserver(nullptr);
    if (file && std::fclose(file) != 0)
        logError("TRACE: cannot finish the trace file: %s", std::strerror(errno));
}

bool Trace::isOpen() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _file != nullptr || _sink;
}

std::string Trace::formatLine(double time, const std::string& event, const TraceFields& fields) {
    // Microseconds are plenty and keep the fixed 1/60 s clock readable.
    double rounded = std::round(time * 1e6) / 1e6;
    // Built by hand because the JSON object sorts its names, which would put "event" after a field
    // such as "count". A result looks like {"t":0.016667,"event":"log","level":...,"message":...}.
    std::string line = "{\"t\":" + dumpJson(rounded) + ",\"event\":" + dumpJson(event);
    const nlohmann::json object = toJson(fields);
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Both names are already written, and a second copy would give the line duplicate keys.
        if (it.key() == "t" || it.key() == "event") continue;
        line += "," + dumpJson(it.key()) + ":" + dumpJson(it.value());
    }
    line += "}";
    return line;
}

std::string Trace::formatFields(const TraceFields& fields) {
    return dumpJson(toJson(fields));
}

void Trace::record(const std::string& event, const TraceFields& fields) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_sink) {
        // The sink runs with _mutex held: lines arrive one at a time, but the sink must not call
        // back into record(), isOpen() or close().
        _sink(formatLine(_time, event, fields));
        return;
    }
    if (!_file) return;
    std::string line = formatLine(_time, event, fields) + "\n";
    // A trace that cannot be written is dropped, not retried: logging the failure
    // would record again.
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() || std::fflush(_file) != 0) {
        // Goes straight to stderr, since an error logged here would reach record() while _mutex is
        // still held.
        std::fprintf(stderr, "[error] TRACE: cannot write the trace; recording stops\n");
        std::fclose(_file);
        _file = nullptr;
    }
}

}  // namespace engine
