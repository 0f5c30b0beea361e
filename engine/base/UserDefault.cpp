/*
 * Keeps the settings as one JSON object in memory, filled from the file by ensureLoaded() the
 * first time a getter, a setter or flush() needs it. Getters look a key up and convert what they
 * find, falling back to the caller's default when the kind does not fit. Setters change only the
 * object, and flush() writes all of it. Each access has to load first, because loading replaces
 * the whole object and would discard earlier changes.
 */
#include "engine/base/UserDefault.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
const char* const kFileName = "UserDefault.json";
// The game's own values sit at the top level; anything nested deeper is not ours.
constexpr int kMaxDepth = 32;
}  // namespace

struct UserDefault::Values {
    nlohmann::json object = nlohmann::json::object();

    // The pointer leads into `object`, so it must be used before the store is changed, unloaded or
    // reloaded.
    const nlohmann::json* find(const std::string& key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
};

UserDefault::UserDefault() : _values(std::make_unique<Values>()) {}

// Defined here, where Values is complete, as the unique_ptr needs the full type to delete it.
UserDefault::~UserDefault() = default;

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

std::string UserDefault::getFilePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::reload() {
    unload();
    ensureLoaded();
}

void UserDefault::unload() {
    _values->object = nlohmann::json::object();
    _loaded = false;
}

void UserDefault::ensureLoaded() {
    if (_loaded) return;
    // Set before reading, so a missing or corrupt file is tried once and not again on each access.
    // The early returns below then leave an empty store, which the next flush() writes over the
    // file.
    _loaded = true;
    FileUtils* files = FileUtils::getInstance();
    std::string path = getFilePath();
    if (!files->isFileExist(path)) return;  // first launch
    std::string text = files->getStringFromFile(path);
    if (text.empty()) {
        logWarning("SETTINGS: %s is empty or unreadable; treated as empty", path.c_str());
        return;
    }
    // Writing a value back out recurses once per level of nesting, so a file nested
    // thousands deep would overflow the stack at the next flush.
    int depth = 0;
    // The callback keeps every element and only records the deepest level: {"a":{"b":1}} reaches
    // 2. The final false makes a syntax error return a discarded value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(
        text,
        [&depth](int level, nlohmann::json::parse_event_t, nlohmann::json&) {
            depth = std::max(depth, level);
            return true;
        },
        false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        logWarning("SETTINGS: %s is corrupt; treated as empty", path.c_str());
        return;
    }
    if (depth > kMaxDepth) {
        logWarning("SETTINGS: %s nests deeper than %d levels; treated as empty", path.c_str(), kMaxDepth);
        return;
    }
    _values->object = std::move(parsed);
}

const UserDefault::Values& UserDefault::loadedValues() {
    ensureLoaded();
    return *_values;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const nlohmann::json* value = loadedValues().find(key);
    if (!value) return defaultValue;
    if (value->is_boolean()) return value->get<bool>();
    // Any number other than zero reads as true, 0.5 included.
    if (value->is_number()) return value->get<double>() != 0.0;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const nlohmann::json* value = loadedValues().find(key);
    if (!value) return defaultValue;
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (!value->is_number()) return defaultValue;
    // A hand-edited file may hold anything; out-of-range numbers must not overflow.
    if (value->is_number_unsigned()) {
        // The library counts unsigned values as integers too, so this case must come before
        // is_number_integer(): read as long long, 18446744073709551615 would turn into -1 instead
        // of being clamped to INT_MAX.
        unsigned long long whole = value->get<unsigned long long>();
        return whole > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(whole);
    }
    if (value->is_number_integer()) {
        long long whole = value->get<long long>();
        if (whole > INT_MAX) return INT_MAX;
        if (whole < INT_MIN) return INT_MIN;
        return static_cast<int>(whole);
    }
    // Converting a double outside int's range is undefined behaviour, hence the clamping before
    // the cast. The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    double number = value->get<double>();
    if (!std::isfinite(number)) return defaultValue;
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(number);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const nlohmann::json* value = loadedValues().find(key);
    if (!value) return defaultValue;
    if (value->is_number()) return value->get<double>();
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const nlohmann::json* value = loadedValues().find(key);
    // Numbers and booleans are not turned into text; they give the default.
    if (!value || !value->is_string()) return defaultValue;
    return value->get<std::string>();
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    ensureLoaded();
    _values->object[key] = value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    ensureLoaded();
    _values->object[key] = value;
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    // Widening a float to double is exact, so getFloatForKey() gets the same float back.
    setDoubleForKey(key, value);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    // After a NaN the key exists but holds null, which no getter accepts, so reading it gives the
    // caller's default.
    ensureLoaded();
    // JSON has no infinities or NaN; such a value would come back as null.
    _values->object[key] = std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    _values->object[key] = value;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // Without loading first, the key would return when the file is read later. Erasing a key that
    // is not there does nothing.
    ensureLoaded();
    _values->object.erase(key);
}

bool UserDefault::flush() {
    // On a store not used yet, this keeps flush() from replacing the saved settings with an empty
    // object.
    ensureLoaded();
    std::string path = getFilePath();
    // The replace handler swaps bytes that are not valid UTF-8 for a substitute character, where
    // the default handler would throw and nothing would be saved.
    std::string text = _values->object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!FileUtils::getInstance()->writeStringToFile(text, path)) {
        logError("SETTINGS: cannot save %s; the settings stay in memory only", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
