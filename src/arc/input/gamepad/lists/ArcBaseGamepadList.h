#pragma once

#include "lang/Object.h"

namespace arc {

class ArcGamepad;

/// A view of one gamepad for one press state, compared exactly (a list of pressed does not count a button in its
/// first pressed step). It keeps nothing of its own: every query reads the gamepad as its last update left it.
class ArcBaseGamepadList : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.lists.ArcBaseGamepadList";

    ArcBaseGamepadList() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int status, ArcGamepad* gamepad);

public:
    /// The press state asked about: -1 just released, 0 released, 1 pressed, 2 just pressed.
    int status = 0;
    /// The gamepad owns its lists and outlives them.
    ArcGamepad* gamepad = nullptr;

    /// The gamepad's `checkStatus` of the logical input in this state (ANY and NONE included).
    bool check(int inputID) const;
    /// The gamepad's `checkStatusRaw` of the raw index in this state.
    bool checkRaw(int rawID) const;
    /// Some button is in this state; false without buttons.
    bool get_ANY() const;
    /// Every existing button is in this state; true without buttons.
    bool get_ALL() const;
    /// No button is in this state; always the negation of ANY.
    bool get_NONE() const { return !get_ANY(); }
};

}  // namespace arc
