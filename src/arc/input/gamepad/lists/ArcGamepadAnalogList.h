#pragma once

#include <memory>

#include "lang/Object.h"

namespace arc {

class ArcGamepad;
class ArcGamepadAnalogStateList;
class ArcGamepadAnalogValueList;

/// A gamepad's stick and trigger queries: values, and sticks just moved out of or just back into the dead zone.
class ArcGamepadAnalogList : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.lists.ArcGamepadAnalogList";

    ArcGamepadAnalogList() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(ArcGamepad* gamepad);

public:
    std::shared_ptr<ArcGamepadAnalogValueList> value;
    /// Sticks in their first step outside the dead zone.
    std::shared_ptr<ArcGamepadAnalogStateList> justMoved;
    /// Sticks in their first step back inside it.
    std::shared_ptr<ArcGamepadAnalogStateList> justReleased;
};

}  // namespace arc
