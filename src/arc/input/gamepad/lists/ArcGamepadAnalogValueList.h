#pragma once

#include "lang/Object.h"

namespace arc {

class ArcGamepad;

/// A gamepad's stick, trigger and pointer values after its dead zone; 0 for what the model lacks.
class ArcGamepadAnalogValueList : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.lists.ArcGamepadAnalogValueList";

    ArcGamepadAnalogValueList() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(ArcGamepad* gamepad) { this->gamepad = gamepad; }

public:
    /// The gamepad owns its lists and outlives them.
    ArcGamepad* gamepad = nullptr;

    /// The gamepad's `getAxis`: the input's control beyond the dead zone, else 0.
    double getAxis(int inputID) const;
    /// The x (or y) value of the input's stick by the gamepad's dead-zone mode; 0 when it names no stick.
    double getXAxis(int inputID) const;
    double getYAxis(int inputID) const;

    double get_LEFT_STICK_X() const;
    double get_LEFT_STICK_Y() const;
    double get_RIGHT_STICK_X() const;
    double get_RIGHT_STICK_Y() const;
    double get_LEFT_TRIGGER() const;
    double get_RIGHT_TRIGGER() const;
    /// Read whatever the mapping says of pointer support (unlike the pointer list).
    double get_POINTER_X() const;
    double get_POINTER_Y() const;
};

}  // namespace arc
