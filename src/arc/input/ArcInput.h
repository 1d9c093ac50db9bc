#pragma once

#include "arc/input/IArcInput.h"
#include "lang/Object.h"

namespace arc {

/// The press state of one button. The owner calls `press` and `release` as the button's edges arrive (applied at
/// once) and `update` once per game step before the game reads the state, so the just-pressed and just-released
/// states last exactly one step.
class ArcInput : public lang::Object, public IArcInput {
public:
    static constexpr const char* CLASS_NAME = "arc.input.ArcInput";

    // press states
    static constexpr int JUST_RELEASED = -1;
    static constexpr int RELEASED = 0;
    static constexpr int PRESSED = 1;
    static constexpr int JUST_PRESSED = 2;

    ArcInput() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int id) { ID = id; }

public:
    /// Which button: a key code, a mouse button number (-1, -2, -3) or a gamepad button.
    int ID = 0;
    /// The state now; written directly by replay playback.
    int current = RELEASED;
    /// `current` before the latest edge, or as the latest `update` left it.
    int last = RELEASED;

    void press();
    void release();
    /// One game step: a just-state seen by a previous step becomes its lasting state.
    virtual void update();
    void         reset();
    /// -1: just released; 0: up (0 or -1); 1: down (1 or 2); 2: just pressed; any other value: false.
    bool hasState(int state) const;

    bool get_justReleased() const override { return current == JUST_RELEASED; }
    bool get_released() const override { return current == RELEASED || current == JUST_RELEASED; }
    bool get_pressed() const override { return current == PRESSED || current == JUST_PRESSED; }
    bool get_justPressed() const override { return current == JUST_PRESSED; }
};

}  // namespace arc
