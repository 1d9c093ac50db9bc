#pragma once

#include "lang/Object.h"

namespace arc {

class ArcGamepad;

/// A gamepad's pointer values; 0 for everything while the model's mapping says it has no pointer.
class ArcGamepadPointerValueList : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.lists.ArcGamepadPointerValueList";

    ArcGamepadPointerValueList() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(ArcGamepad* gamepad) { this->gamepad = gamepad; }

public:
    /// The gamepad owns its lists and outlives them.
    ArcGamepad* gamepad = nullptr;

    /// The gamepad's `getAxis` of the input while supported, else 0.
    double getAxis(int inputID) const;
    bool   get_isSupported() const;
    double get_X() const;
    double get_Y() const;
};

}  // namespace arc
