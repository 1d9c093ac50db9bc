#pragma once

#include <string>

namespace arc {

/// Whether a stick also presses four direction pseudo-buttons; ONLY_DIGITAL behaves as BOTH (the values stay readable).
enum class ArcAnalogToDigitalMode { BOTH, ONLY_DIGITAL, ONLY_ANALOG };

/// The value's name, for example "BOTH".
std::string toString(ArcAnalogToDigitalMode value);

}  // namespace arc
