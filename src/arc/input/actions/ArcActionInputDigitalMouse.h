#pragma once

#include "arc/input/actions/ArcActionInputDigital.h"

namespace arc {

/// A button of `ArcG::mouse`: -1 left, -2 middle, -3 right; any other id never matches.
class ArcActionInputDigitalMouse : public ArcActionInputDigital {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputDigitalMouse";

    ArcActionInputDigitalMouse() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int mouseButtonID, int triggerState) {
        ArcActionInputDigital::construct(ArcInputDevice::MOUSE, mouseButtonID, triggerState);
    }

public:
    bool check(ArcAction& action) override;
};

}  // namespace arc
