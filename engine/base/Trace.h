#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A value of a trace line's field: null, a boolean, a number or text.
class TraceValue {
public:
    using Value = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string>;

    TraceValue(std::nullptr_t) {}
    TraceValue(bool value) : _value(value) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TraceValue(T value) {
        if constexpr (std::is_signed_v<T>)
            _value = static_cast<std::int64_t>(value);
        else
            _value = static_cast<std::uint64_t>(value);
    }
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    TraceValue(T value) : TraceValue(static_cast<std::underlying_type_t<T>>(value)) {}
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    TraceValue(T value) : _value(static_cast<double>(value)) {}
    TraceValue(const char* value) : _value(std::string(value ? value : "")) {}
    TraceValue(std::string value) : _value(std::move(value)) {}

    const Value& get() const { return _value; }

private:
    Value _value;
};

// One named field; a line's fields are written in the order of their names.
struct TraceField {
    std::string name;
    TraceValue value;
};

using TraceFields = std::vector<TraceField>;


// The session trace: one JSON object a line, each with "t" (simulated seconds) and
// "event" first. Off until open() is called; recording is then cheap and flushed per
// line. While open, warnings and errors of the log become {"event":"log",...} lines
// and assertions {"event":"assert","message":...}.
class Trace {
public:
    static Trace& instance();

    // Starts a new trace file (truncating it); false (and logged) when it cannot be
    // created. A trace already open is closed first.
    bool open(const std::string& path);
    // Hands each line (without its newline) to `sink` instead of writing a file, for
    // hosts without a file system to read back (the browser page).
    void openSink(std::function<void(const std::string& line)> sink);
    void close();
    bool isOpen() const;

    // The clock the "t" field reads (the Director's simulated time).
    void setTime(double seconds) { _time = seconds; }
    double getTime() const { return _time; }

    // Adds "t" and "event" to `fields` and writes the line; does nothing while closed.
    // Fields named "t" or "event" are ignored, and so is a name given twice after the first.
    void record(const std::string& event, const TraceFields& fields = {});

    // The line record() would write, without its newline.
    static std::string formatLine(double time, const std::string& event, const TraceFields& fields);
    // `fields` as one JSON object, names in order.
    static std::string formatFields(const TraceFields& fields);

    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    Trace() = default;
    void observeLog();
    double _time = 0.0;
    std::FILE* _file = nullptr;
    std::function<void(const std::string&)> _sink;
    // Audio callbacks may record from the mixer's thread.
    mutable std::mutex _mutex;
};

}  // namespace engine
