/*
 * Turns the top-level dictionary of an XML property list into a map, using pugixml. The walk takes
 * elements in pairs, a key and then its value, and stops with a reason at the first pair that
 * breaks the rules. Numbers go through the strict parseNumber. Results gather in a local map, so
 * the caller gets the full dictionary or an empty one.
 */
#include "engine/particles/PlistReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

std::string trimmed(const char* text) {
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && std::strchr(" \t\r\n", *begin)) ++begin;
    while (end > begin && std::strchr(" \t\r\n", end[-1])) --end;
    return std::string(begin, end);
}

}  // namespace

bool PlistReader::parseNumber(const std::string& text, double& out) {
    std::string number = trimmed(text.c_str());
    const char* begin = number.data();
    const char* end = begin + number.size();
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (begin < end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    // The end test refuses trailing text such as "1.5x", and isfinite refuses "inf" and "nan",
    // which from_chars does read. In these cases out has already been written although the result
    // is false.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool PlistReader::parseDictionary(const std::string& xml, std::map<std::string, PlistValue>& out,
                                  std::string& error) {
    out.clear();
    error.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not valid XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare <dict> as the document's root is accepted too.
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        error = "no top-level <dict>";
        return false;
    }
    std::map<std::string, PlistValue> read;
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), "key") != 0) {
            error = std::string("<") + node.name() + "> without a <key>";
            return false;
        }
        std::string key = trimmed(node.child_value());
        pugi::xml_node valueNode = node.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        // Two keys in a row mean that the first one has no value.
        if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
            error = "key \"" + key + "\" has no value";
            return false;
        }
        // Other tags leave the kind at Other, so the key is still recorded.
        PlistValue value;
        const char* tag = valueNode.name();
        if (!std::strcmp(tag, "real") || !std::strcmp(tag, "integer")) {
            value.kind = PlistValue::Kind::Number;
            value.text = trimmed(valueNode.child_value());
            if (!parseNumber(value.text, value.number)) {
                error = "key \"" + key + "\": \"" + value.text + "\" is not a finite number";
                return false;
            }
        } else if (!std::strcmp(tag, "string")) {
            value.kind = PlistValue::Kind::String;
            // Unlike keys and numbers, strings keep the blanks around them.
            value.text = valueNode.child_value();
        } else if (!std::strcmp(tag, "true") || !std::strcmp(tag, "false")) {
            value.kind = PlistValue::Kind::Boolean;
            value.number = tag[0] == 't' ? 1.0 : 0.0;
        }
        read[key] = std::move(value);
        // Moves onto the value, so the loop's own step goes to the next pair.
        node = valueNode;
    }
    out = std::move(read);
    return true;
}

}  // namespace engine
