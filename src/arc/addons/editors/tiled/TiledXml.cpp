/*
 * Wraps pugixml for the level readers: it parses a document, then hands out names, attributes,
 * children and inner text, throwing lang::Error that names the element when a required part is
 * absent. The 32-bit parses share one scanner, leadingInteger, which ignores trailing characters
 * and keeps oversized numbers recognisable, so that its callers can either clamp or throw. The
 * optional readers use their fallback only for an absent attribute, not for one with unusable
 * text. Nodes are handles into their document, which must outlive them.
 */
#include "arc/addons/editors/tiled/TiledXml.h"

#include <algorithm>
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

/// The leading integer of the text as written, its size capped just past 32 bits, which keeps whether it fits.
struct LeadingInteger {
    int64_t value;
    bool    hex;
};

LeadingInteger leadingInteger(std::string_view text) {
    // One above UINT32_MAX, so a capped value still fails fits32. Further digits leave it at the
    // cap, and multiplying from there stays far inside 64 bits however long the text is.
    constexpr int64_t PAST = int64_t(1) << 32;
    // The prefix has to come first in the text: " 0x10" and "-0x10" take the decimal path, stop at
    // the x and give 0.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        int64_t value = 0;
        for (size_t i = 2; i < text.size() && hexValue(text[i]) >= 0; ++i) {
            value = std::min(value * 16 + hexValue(text[i]), PAST);
        }
        return {value, true};
    }
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), PAST);
    }
    return {negative ? -value : value, false};
}

/// Hexadecimal is written unsigned, so it fits up to 0xFFFFFFFF and is then taken as signed.
bool fits32(LeadingInteger number) {
    return number.hex ? number.value <= UINT32_MAX : number.value >= INT32_MIN && number.value <= INT32_MAX;
}

int32_t clamped32(LeadingInteger number) {
    // The cap must come down to UINT32_MAX before the cast, because 1 << 32 cast to 32 bits would
    // become 0. The text "0xFFFFFFFF" comes out as -1.
    if (number.hex) return static_cast<int32_t>(static_cast<uint32_t>(std::min<int64_t>(number.value, UINT32_MAX)));
    return static_cast<int32_t>(std::clamp<int64_t>(number.value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::shared_ptr<pugi::xml_document> TiledXml::parse(std::string_view text) {
    auto document = std::make_shared<pugi::xml_document>();
    // load_buffer copies the text, so the caller's buffer need not outlive the document.
    auto result = document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) throw lang::Error(std::string("Invalid XML: ") + result.description());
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
    if (node.type() != pugi::node_element)
        throw lang::Error("Bad node type, expected Element but found " + kindName(node));
    return node.name();
}

void TiledXml::requireContainer(pugi::xml_node node) {
    if (node.type() != pugi::node_document && node.type() != pugi::node_element) {
        throw lang::Error("Invalid nodeType " + kindName(node));
    }
}

std::string TiledXml::attribute(pugi::xml_node node, const char* name) {
    if (node.type() == pugi::node_document) throw lang::Error(std::string("Cannot access document attribute ") + name);
    auto found = node.attribute(name);
    if (!found) throw lang::Error(TiledXml::name(node) + " is missing attribute " + name);
    return found.value();
}

bool TiledXml::hasAttribute(pugi::xml_node node, const char* name) {
    return static_cast<bool>(node.attribute(name));
}

pugi::xml_node TiledXml::child(pugi::xml_node node, const char* name) {
    auto found = node.child(name);
    if (!found) throw lang::Error(TiledXml::name(node) + " is missing element " + name);
    return found;
}

bool TiledXml::hasChild(pugi::xml_node node, const char* name) {
    return static_cast<bool>(node.child(name));
}

std::string TiledXml::innerText(pugi::xml_node node) {
    // The parser drops text that is only white space, so white space around one CDATA section leaves one child.
    auto first = node.first_child();
    if (!first) throw lang::Error(name(node) + " does not have data");
    // Text followed by an element fails on the sibling test, a lone child element on the type
    // test.
    if (first.next_sibling() || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)) {
        throw lang::Error(name(node) + " does not only have data");
    }
    return first.value();
}

int32_t TiledXml::parseInt(std::string_view text) {
    return clamped32(leadingInteger(text));
}

uint32_t TiledXml::parseStored(std::string_view text) {
    // For "2147483649" this gives 0x80000001, where parseInt would clamp to 2147483647. A negative
    // number keeps its bit pattern, so "-1" gives 0xFFFFFFFF.
    return static_cast<uint32_t>(std::clamp<int64_t>(leadingInteger(text).value, INT32_MIN, UINT32_MAX));
}

int32_t TiledXml::intAttribute(pugi::xml_node node, const char* name) {
    // The string from attribute() lives until the end of this statement, which is enough because
    // LeadingInteger keeps no view of it.
    LeadingInteger number = leadingInteger(attribute(node, name));
    // A level must not hold a size or position other than the one written.
    if (!fits32(number)) throw lang::Error(TiledXml::name(node) + " attribute " + name + " does not fit in 32 bits");
    return clamped32(number);
}

double TiledXml::parseNumber(std::string_view text) {
    return lang::num::parseFloat(text);
}

int64_t TiledXml::parseInt64(std::string_view text) {
    std::string trimmed = lang::strings::trim(std::string(text));
    bool        negative = !trimmed.empty() && trimmed[0] == '-';
    size_t      start = negative ? 1 : 0;
    if (start == trimmed.size()) throw lang::Error("NumberFormatError");
    // The negative side reaches one further, so that -9223372036854775808 can be read.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t       magnitude = 0;
    bool           overflow = false;
    for (size_t i = start; i < trimmed.size(); ++i) {
        char c = trimmed[i];
        if (c < '0' || c > '9') throw lang::Error("NumberFormatError");
        auto digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so magnitude never passes limit. With 922337203685477580 read
        // so far and a final 8, the positive bound is 922337203685477579 and overflows, while the
        // negative bound is 922337203685477580 and fits.
        if (overflow || magnitude > (limit - digit) / 10) {
            // The scan goes on after an overflow, so a bad character further along is still
            // reported as the plain format error.
            overflow = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (overflow) throw lang::Error(negative ? "NumberFormatError: Underflow" : "NumberFormatError: Overflow");
    // Negating while unsigned avoids signed overflow for a magnitude of 2^63, which has no
    // positive int64_t.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

int32_t TiledXml::intOr(pugi::xml_node node, const char* name, int32_t fallback) {
    // An attribute that is present but empty reads as 0 and does not take the fallback.
    return hasAttribute(node, name) ? intAttribute(node, name) : fallback;
}

double TiledXml::numberOr(pugi::xml_node node, const char* name, double fallback) {
    auto found = node.attribute(name);
    // Text without a leading number gives NaN here, so callers that need a finite value must check
    // for it.
    return found ? parseNumber(found.value()) : fallback;
}

std::string TiledXml::textOr(pugi::xml_node node, const char* name, const std::string& fallback) {
    auto found = node.attribute(name);
    return found ? std::string(found.value()) : fallback;
}

}  // namespace arc
