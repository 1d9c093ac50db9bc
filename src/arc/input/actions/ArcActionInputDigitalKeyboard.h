#pragma once

#include "arc/input/actions/ArcActionInputDigital.h"

namespace arc {

/// A keyboard key, read from `ArcG::keys`, which advances the key earlier in the same step.
class ArcActionInputDigitalKeyboard : public ArcActionInputDigital {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputDigitalKeyboard";

    ArcActionInputDigitalKeyboard() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int keyCode, int triggerState) {
        ArcActionInputDigital::construct(ArcInputDevice::KEYBOARD, keyCode, triggerState);
    }

public:
    /// False for a code that names no key, whatever the trigger (released included).
    bool check(ArcAction& action) override;
};

}  // namespace arc
