#pragma once

#include <memory>
#include <string>

namespace engine {

// The settings store: typed values by key, kept in memory and written as a whole to
// "UserDefault.json" in the writable directory by flush(). The file is read on first
// use; a missing one is an empty store, and so is a corrupt or unreadable one (logged).
class UserDefault {
public:
    static UserDefault* getInstance();

    // Getters return `defaultValue` when the key is missing or holds another kind of
    // value (numbers convert between integer and floating point; bools read as 0 or 1).
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Setters change the store in memory; flush() makes them last.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the whole store atomically. False (and logged) when the file cannot be
    // written, for example on a full or read-only disk; the values stay in memory.
    bool flush();

    // Forgets the values in memory and reads the file of the current writable
    // directory again (after the directory changed, or in tests).
    void reload();

    // Forgets the values in memory without reading or writing; the next use reads the
    // file of the writable directory of that time.
    void unload();

    // Full path of the settings file.
    std::string getFilePath() const;

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    // The values as one JSON object; the JSON library stays out of this header.
    struct Values;

    UserDefault();
    void ensureLoaded();
    const Values& loadedValues();

    std::unique_ptr<Values> _values;
    bool _loaded = false;
};

}  // namespace engine
