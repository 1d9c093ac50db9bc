#pragma once

#include <optional>
#include <string>

namespace arc {

/// The two kinds of action and action input: on/off, or with x and y values.
enum class ArcInputType { DIGITAL, ANALOG };

/// "DIGITAL" or "ANALOG".
std::string toString(ArcInputType value);
/// The value of a name as `toString` writes it; none for any other text.
std::optional<ArcInputType> inputTypeFromString(const std::string& name);

}  // namespace arc
