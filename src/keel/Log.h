#pragma once

#include <string_view>

namespace keel {

/// The one sink for trouble the program carries on from: a line "veltrane: <area>: <message>" on standard error.
/// `area` names the part that speaks ("audio", "saves", "gl").
void log(std::string_view area, std::string_view message);

}  // namespace keel
