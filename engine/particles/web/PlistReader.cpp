// The property-list reader over rapidxml, for builds without pugixml (the browser build).
#include "engine/particles/PlistReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <rapidxml/rapidxml.hpp>
#include <vector>

namespace engine {

namespace {

// strchr also matches the terminating zero, but the bounds in both loops keep it from being
// tested.
std::string trimmed(const char* text) {
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && std::strchr(" \t\r\n", *begin)) ++begin;
    while (end > begin && std::strchr(" \t\r\n", end[-1])) --end;
    return std::string(begin, end);
}

using Node = rapidxml::xml_node<char>;

bool named(const Node* node, const char* name) {
    return std::strcmp(node->name(), name) == 0;
}

// The search starts after the given node and passes over anything that is not an element; null
// means that none is left.
Node* nextElement(Node* node) {
    Node* next = node->next_sibling();
    while (next && next->type() != rapidxml::node_element) next = next->next_sibling();
    return next;
}

}  // namespace

bool PlistReader::parseNumber(const std::string& text, double& out) {
    std::string number = trimmed(text.c_str());
    const char* begin = number.data();
    const char* end = begin + number.size();
    // One leading plus is dropped. What follows must not be a blank, since strtod would skip it
    // and take "+ 5" for a number.
    if (begin < end && *begin == '+') ++begin;
    // This library has no floating-point from_chars; strtod reads the same decimal
    // forms once hexadecimal ones and leading blanks are refused (the locale is "C").
    if (begin == end || std::strchr(" \t\r\n", *begin) || number.find_first_of("xX") != std::string::npos)
        return false;
    char* stop = nullptr;
    out = std::strtod(begin, &stop);
    // strtod stops at the first character it cannot use, so "1.5x" fails the end test. Overflow
    // comes back as infinity and is refused by isfinite, as are "inf" and "nan".
    return stop == end && std::isfinite(out);
}

bool PlistReader::parseDictionary(const std::string& xml, std::map<std::string, PlistValue>& out,
                                  std::string& error) {
    out.clear();
    error.clear();
    // rapidxml parses in place and needs the text to end in a zero.
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back('\0');
    rapidxml::xml_document<char> doc;
    // rapidxml reports bad input by throwing; the catch turns that into the false and error text
    // callers expect. The error position is a pointer into the buffer, so subtracting its start
    // gives the byte offset.
    try {
        doc.parse<rapidxml::parse_default>(text.data());
    } catch (const rapidxml::parse_error& e) {
        error = std::string("not valid XML (") + e.what() + " at byte " +
                std::to_string(e.where<char>() - text.data()) + ")";
        return false;
    }
    // Empty text parses without an exception, so a document with no nodes has to be refused
    // separately.
    if (!doc.first_node()) {
        error = "not valid XML (no document element at byte 0)";
        return false;
    }
    Node* dict = nullptr;
    if (Node* plist = doc.first_node("plist")) dict = plist->first_node("dict");
    // Reached with null both when there is no <plist> and when it holds no <dict>; a root <dict>
    // is then tried.
    if (!dict) dict = doc.first_node("dict");
    if (!dict) {
        error = "no top-level <dict>";
        return false;
    }
    std::map<std::string, PlistValue> read;
    for (Node* node = dict->first_node(); node; node = nextElement(node)) {
        // Needed for the first child, which first_node returns whatever its type; later nodes come
        // from nextElement.
        if (node->type() != rapidxml::node_element) continue;
        if (!named(node, "key")) {
            error = std::string("<") + node->name() + "> without a <key>";
            return false;
        }
        std::string key = trimmed(node->value());
        Node* valueNode = nextElement(node);
        if (!valueNode || named(valueNode, "key")) {
            error = "key \"" + key + "\" has no value";
            return false;
        }
        // The kind stays Other unless a tag below matches, and the key is stored all the same.
        PlistValue value;
        if (named(valueNode, "real") || named(valueNode, "integer")) {
            value.kind = PlistValue::Kind::Number;
            value.text = trimmed(valueNode->value());
            if (!parseNumber(value.text, value.number)) {
                error = "key \"" + key + "\": \"" + value.text + "\" is not a finite number";
                return false;
            }
        } else if (named(valueNode, "string")) {
            value.kind = PlistValue::Kind::String;
            value.text = valueNode->value();
        } else if (named(valueNode, "true") || named(valueNode, "false")) {
            value.kind = PlistValue::Kind::Boolean;
            value.number = valueNode->name()[0] == 't' ? 1.0 : 0.0;
        }
        read[key] = std::move(value);
        // Steps onto the value so that the loop goes on with the element after it.
        node = valueNode;
    }
    // Handed over only after the whole dictionary has been read; an error on the way leaves out
    // empty.
    out = std::move(read);
    return true;
}

}  // namespace engine
