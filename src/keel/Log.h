#pragma once

#include <string_view>

namespace keel {

/// The one sink for trouble the program carries on from: a line "veltrane: <area>: <message>" on standard error.
/// `area` names the part that speaks ("audio", "saves", "gl").
void log(std::string_view area, std::string_view message);
/// A line "veltrane: <message>" on standard error, begun as every other line the program writes there: for a
/// failure of the environment that ends the run, whose message says itself what is missing.
void logFailure(std::string_view message);

}  // namespace keel
