#pragma once

#include "lang/Object.h"

namespace arc {

class ArcGamepad;

/// A gamepad's sticks in one press state, judged by the buttons of their axes (pressed while outside the dead zone).
class ArcGamepadAnalogStateList : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.lists.ArcGamepadAnalogStateList";

    ArcGamepadAnalogStateList() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int status, ArcGamepad* gamepad);

public:
    /// The gamepad owns its lists and outlives them.
    ArcGamepad* gamepad = nullptr;
    int         status = 0;

    /// The stick is in the state when both axes are, or one is while the other rests (released or just released);
    /// false for an input that names no stick of the model.
    bool checkXY(int inputID) const;
    bool checkX(int inputID) const;
    bool checkY(int inputID) const;
    /// The gamepad's `checkStatusRaw`; this list's own state plays no part.
    bool checkRaw(int rawID, int state) const;

    bool get_LEFT_STICK() const;
    bool get_LEFT_STICK_X() const;
    bool get_LEFT_STICK_Y() const;
    bool get_RIGHT_STICK() const;
    bool get_RIGHT_STICK_X() const;
    bool get_RIGHT_STICK_Y() const;
};

}  // namespace arc
