/*
 * Checks UTF-8 by decoding it: isValid hops through the text by the lengths sequenceAt returns and
 * stops at the first 0.
 */
#include "tamsk/Utf8.h"

namespace tamsk {

size_t Utf8::sequenceAt(std::string_view text, size_t at) {
    auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return 1;
    const size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    // A sequence cut off by the end gives 0: C3 as the last byte has at + 1 equal to size().
    if (extra == 0 || at + extra >= text.size()) return 0;
    char32_t code = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below 0x80: overlong.
    if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return extra + 1;
}

bool Utf8::isValid(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceAt(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace tamsk
