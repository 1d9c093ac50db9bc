/*
 * Splits and trims text byte by byte, and converts between UTF-8 and code points. Malformed input
 * never fails: it decodes to U+FFFD, which encodes back as three bytes, so a round trip can change
 * such text.
 */
#include "lang/Strings.h"

namespace lang::strings {
namespace {

// Independent of the locale; bytes of multi-byte characters never match.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t                   start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // After a trailing separator `start` equals the size, for which substr gives an empty piece:
    // "a," gives "a" and "".
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string trim(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && isSpace(text[start])) ++start;
    while (end > start && isSpace(text[end - 1])) --end;
    return text.substr(start, end - start);
}

std::u32string toCodePoints(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto     byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot lead, such as a stray continuation.
        int      extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        char32_t code = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
        bool     valid = extra >= 0 && i + extra < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next >> 6) == 2;
            // Each continuation adds six bits: C3 A9 gives 3 << 6 | 0x29, which is 0xE9.
            code = code << 6 | (next & 0x3F);
        }
        out.push_back(valid ? code : U'\uFFFD');
        // A failed sequence gives up only its first byte, so E2 82 41 becomes two U+FFFD and then
        // "A".
        i += valid ? extra + 1 : 1;
    }
    return out;
}

std::string fromCodePoints(const std::u32string& chars) {
    std::string out;
    for (char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC: the top four bits, then two groups of six.
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace lang::strings
