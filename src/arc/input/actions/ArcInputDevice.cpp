/*
 * Converts between ArcInputDevice values and their text through one name table, indexed by the
 * enumerator's number in both directions.
 */
#include "arc/input/actions/ArcInputDevice.h"

#include <array>

namespace arc {
namespace {

// Must keep the order of the enumerators: GAMEPAD has the value 4, so its name is entry 4.
constexpr std::array<const char*, 10> NAMES = {
    "UNKNOWN",          "MOUSE", "MOUSE_WHEEL", "KEYBOARD", "GAMEPAD", "STEAM_CONTROLLER",
    "IARCINPUT_OBJECT", "OTHER", "ALL",         "NONE"};

}  // namespace

std::string toString(ArcInputDevice value) {
    auto index = static_cast<size_t>(value);
    return index < NAMES.size() ? NAMES[index] : "";
}

std::optional<ArcInputDevice> inputDeviceFromString(const std::string& name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        if (name == NAMES[i]) return static_cast<ArcInputDevice>(i);
    }
    return std::nullopt;
}

}  // namespace arc
