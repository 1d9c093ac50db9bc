#include "arc/addons/editors/tiled/TiledXml.h"

#include <cmath>

#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/Strings.h"

namespace arc {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int32_t parseHex(std::string_view digits) {
    uint64_t value = 0;
    for (char c : digits) {
        int digit = hexValue(c);
        if (digit < 0) break;
        value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(digit), 0xFFFFFFFFu);
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int32_t parseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : int64_t(INT32_MAX);
    int64_t       value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), limit);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

std::shared_ptr<pugi::xml_document> TiledXml::parse(std::string_view text) {
    auto document = std::make_shared<pugi::xml_document>();
    auto result = document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) throw Error(std::string("Invalid XML: ") + result.description());
    return document;
}

std::string TiledXml::kindName(pugi::xml_node node) {
    switch (node.type()) {
        case pugi::node_document:
            return "Document";
        case pugi::node_element:
            return "Element";
        case pugi::node_pcdata:
            return "PCData";
        case pugi::node_cdata:
            return "CData";
        case pugi::node_comment:
            return "Comment";
        case pugi::node_doctype:
            return "DocType";
        default:
            return "ProcessingInstruction";
    }
}

std::string TiledXml::name(pugi::xml_node node) {
    if (node.type() == pugi::node_document) return "Document";
    if (node.type() != pugi::node_element) throw Error("Bad node type, expected Element but found " + kindName(node));
    return node.name();
}

void TiledXml::requireContainer(pugi::xml_node node) {
    if (node.type() != pugi::node_document && node.type() != pugi::node_element) {
        throw Error("Invalid nodeType " + kindName(node));
    }
}

std::string TiledXml::attribute(pugi::xml_node node, const char* name) {
    if (node.type() == pugi::node_document) throw Error(std::string("Cannot access document attribute ") + name);
    auto found = node.attribute(name);
    if (!found) throw Error(TiledXml::name(node) + " is missing attribute " + name);
    return found.value();
}

bool TiledXml::hasAttribute(pugi::xml_node node, const char* name) {
    return static_cast<bool>(node.attribute(name));
}

pugi::xml_node TiledXml::child(pugi::xml_node node, const char* name) {
    auto found = node.child(name);
    if (!found) throw Error(TiledXml::name(node) + " is missing element " + name);
    return found;
}

bool TiledXml::hasChild(pugi::xml_node node, const char* name) {
    return static_cast<bool>(node.child(name));
}

std::string TiledXml::innerText(pugi::xml_node node) {
    // The parser drops text that is only white space, so white space around one CDATA section leaves one child.
    auto first = node.first_child();
    if (!first) throw Error(name(node) + " does not have data");
    if (first.next_sibling() || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)) {
        throw Error(name(node) + " does not only have data");
    }
    return first.value();
}

int32_t TiledXml::parseInt(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return parseHex(text.substr(2));
    return parseDecimal(text);
}

double TiledXml::parseNumber(std::string_view text) {
    return num::parseFloat(text);
}

int64_t TiledXml::parseInt64(std::string_view text) {
    std::string trimmed = strings::trim(std::string(text));
    bool        negative = !trimmed.empty() && trimmed[0] == '-';
    size_t      start = negative ? 1 : 0;
    if (start == trimmed.size()) throw Error("NumberFormatError");
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t       magnitude = 0;
    bool           overflow = false;
    for (size_t i = start; i < trimmed.size(); ++i) {
        char c = trimmed[i];
        if (c < '0' || c > '9') throw Error("NumberFormatError");
        auto digit = static_cast<uint64_t>(c - '0');
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (overflow) throw Error(negative ? "NumberFormatError: Underflow" : "NumberFormatError: Overflow");
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

int32_t TiledXml::intOr(pugi::xml_node node, const char* name, int32_t fallback) {
    auto found = node.attribute(name);
    return found ? parseInt(found.value()) : fallback;
}

double TiledXml::numberOr(pugi::xml_node node, const char* name, double fallback) {
    auto found = node.attribute(name);
    return found ? parseNumber(found.value()) : fallback;
}

std::string TiledXml::textOr(pugi::xml_node node, const char* name, const std::string& fallback) {
    auto found = node.attribute(name);
    return found ? std::string(found.value()) : fallback;
}

}  // namespace arc
