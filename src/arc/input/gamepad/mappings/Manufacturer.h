#pragma once

#include <string>

namespace arc {

/// The platform a mapping was made for; declared for completeness, nothing sets or reads it.
enum class Manufacturer { GooglePepper, AdobeWindows, Unknown };

/// The value's name, for example "GooglePepper".
std::string toString(Manufacturer value);

}  // namespace arc
