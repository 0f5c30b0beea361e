/*
 * Converts text between UTF-8 and Java's UTF-16 by way of single code points. newJavaString
 * decodes bytes with decodeUtf8 and splits large code points into surrogate pairs; toUtf8 joins
 * the pairs again and encodes with appendUtf8. Malformed input in either direction is replaced, so
 * a conversion does not stop at it.
 */
#include "platform/jni/JniStrings.h"

#include <vector>

namespace {

// Decodes one UTF-8 sequence at `at`; an invalid one yields U+FFFD and consumes a byte.
char32_t decodeUtf8(const std::string& text, size_t& at) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons and shifts below.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
    // such as 0xA9 matches nothing and gets 0.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask removes the length bits. For C3 A9 it is 0x1F, leaving 3; the loop then makes (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            // Moves past the lead byte only, so a valid character right after a cut-off sequence
            // is still decoded.
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach. Such a sequence is consumed whole and gives one U+FFFD.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    at += length;
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFD;
    return code;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    // Enough for any input, since no sequence yields more units than it has bytes: four bytes give
    // two units, a bad byte gives one.
    units.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        char32_t code = decodeUtf8(utf8, at);
        if (code >= 0x10000) {
            // U+1F600 becomes 0xF600 here, which splits into 0xD83D and 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(code));
        }
    }
    // An empty vector's data() may be null, so NewString gets a real address along with the length
    // 0.
    static const jchar none = 0;
    return env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    // A copy, not a pinned view: nothing to release afterwards.
    std::vector<jchar> units(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Reverses the split: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra increment skips the second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Half of a pair on its own is not a character and has no valid UTF-8 form.
            code = 0xFFFD;
        }
        appendUtf8(out, code);
    }
    return out;
}
