#pragma once

#include <string>
#include <vector>

namespace lang::strings {

/// Every piece between separators, empty pieces included; an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator);
/// The text without leading and trailing ASCII white space.
std::string trim(const std::string& text);
/// The code points of UTF-8 text; each malformed byte becomes U+FFFD.
std::u32string toCodePoints(const std::string& text);
/// UTF-8 text of the code points.
std::string fromCodePoints(const std::u32string& chars);

}  // namespace lang::strings
