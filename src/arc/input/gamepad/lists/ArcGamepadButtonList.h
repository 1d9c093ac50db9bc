#pragma once

#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/lists/ArcBaseGamepadList.h"

namespace arc {

/// A gamepad's buttons in one press state, by logical input through the model's mapping:
/// `gamepad->justPressed->get_A()`. An input the model lacks is in no state, released included.
class ArcGamepadButtonList : public ArcBaseGamepadList {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.lists.ArcGamepadButtonList";

#define ARC_GAMEPAD_BUTTON_QUERY(name, value) \
    bool get_##name() const {                 \
        return check(value);                  \
    }
    ARC_GAMEPAD_INPUTS(ARC_GAMEPAD_BUTTON_QUERY)
#undef ARC_GAMEPAD_BUTTON_QUERY
};

}  // namespace arc
