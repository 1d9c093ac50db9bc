#pragma once

#include <cstddef>
#include <string_view>

namespace tamsk {

/// The one rule for the text of strings in save data, which is UTF-8: the writer writes only such text, and the
/// reader tells it from bytes that are not. Overlong forms, lone surrogates and code points past U+10FFFF are not
/// UTF-8 text.
class Utf8 {
public:
    Utf8() = delete;

    /// The length of the UTF-8 sequence that begins at `at`; 0 when the bytes there begin none.
    static size_t sequenceAt(std::string_view text, size_t at);
    /// Every byte of the text belongs to a UTF-8 sequence.
    static bool isValid(std::string_view text);
};

}  // namespace tamsk
