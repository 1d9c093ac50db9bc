/*
 * Converts an input binding to and from its saved record and checks that its id names a real key
 * or gamepad input.
 */
#include "game/helpers/InputThing.h"

#include <cmath>

#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/keyboard/ArcKey.h"

namespace game::helpers {

lang::Dynamic InputThing::toDynamic() const {
    return lang::Dynamic::makeRecord({{"action", action}, {"inputID", inputID}, {"isGamepad", isGamepad}});
}

bool InputThing::canBePressed() const {
    // ANY stands for every input and is no binding of its own.
    if (inputID < 0) return false;
    return isGamepad ? arc::ArcGamepadInputID::toString(inputID).has_value()
                     : arc::ArcKey::toString(inputID).has_value();
}

std::optional<InputThing> InputThing::fromDynamic(const lang::Dynamic& value, const std::string& action) {
    if (!value.hasNamedEntries()) return std::nullopt;
    lang::Dynamic id = value.get("inputID");
    lang::Dynamic gamepad = value.get("isGamepad");
    if (!id.isNumber() || gamepad.kind() != lang::Dynamic::Kind::Bool) return std::nullopt;
    double number = id.asFloat();
    // Makes the cast below exact: 3.5 fails the first test, and so does NaN, which differs even
    // from itself. Infinity and 2147483648 fail the range test.
    if (number != std::trunc(number) || std::abs(number) > 2147483647.0) return std::nullopt;
    return InputThing{action, static_cast<int>(number), gamepad.asBool()};
}

}  // namespace game::helpers
