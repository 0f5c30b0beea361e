#pragma once

#include <map>
#include <string>

namespace engine {

// One value of an XML property list's top-level dictionary.
struct PlistValue {
    enum class Kind { Number, String, Boolean, Other };
    Kind kind = Kind::Other;  // Other: a nested dict, array, date or data, which is not read
    double number = 0.0;      // Number, and Boolean as 1 or 0
    std::string text;         // String, and the source text of a Number
};

// Reads XML property lists (<plist><dict>...</dict></plist>). Knows nothing of files or GL,
// so it can be fuzzed on its own.
class PlistReader {
public:
    // Fills `out` with the top-level dictionary's keys. A <key> given twice keeps its last
    // value. False, with the reason in `error`, when the text is not XML, has no top-level
    // <dict>, a <real> or <integer> does not hold a finite number, or a <key> has no value.
    static bool parseDictionary(const std::string& xml, std::map<std::string, PlistValue>& out,
                                std::string& error);

    // Locale-independent and strict: true only when the whole text (blanks around it aside)
    // is one finite number.
    static bool parseNumber(const std::string& text, double& out);
};

}  // namespace engine
