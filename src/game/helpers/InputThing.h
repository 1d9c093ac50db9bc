#pragma once

#include <optional>
#include <string>

#include "lang/Dynamic.h"

namespace game::helpers {

/// One binding of an action-map entry to one input: a key code (`ArcKey`) or, with `isGamepad`, a logical gamepad
/// input (`ArcGamepadInputID`). Two bindings are the same input when `inputID` and `isGamepad` agree.
struct InputThing {
    /// The entry: "left", "right", "up", "down", "jump", "shoot" or "pause".
    std::string action;
    int         inputID = 0;
    bool        isGamepad = false;

    bool isSameInput(const InputThing& other) const { return inputID == other.inputID && isGamepad == other.isGamepad; }
    /// Whether a key or gamepad input can send it: a named key of the keyboard, or a named gamepad input.
    bool canBePressed() const;
    /// The saved form: a record with the fields `action`, `inputID` and `isGamepad`.
    lang::Dynamic toDynamic() const;
    /// None unless the value has an integral `inputID` and a boolean `isGamepad`; `action` is not read.
    static std::optional<InputThing> fromDynamic(const lang::Dynamic& value, const std::string& action);
};

}  // namespace game::helpers
