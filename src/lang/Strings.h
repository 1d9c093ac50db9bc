#pragma once

#include <string>
#include <vector>

namespace arc::strings {

/// Every piece between separators, empty pieces included; an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator);
/// The text without leading and trailing ASCII white space.
std::string trim(const std::string& text);

}  // namespace arc::strings
