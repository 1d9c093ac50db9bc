#pragma once

#include "arc/input/actions/ArcActionInputAnalog.h"

namespace arc {

/// The mouse's world position; an axis moves while the position changes along it.
class ArcActionInputAnalogMousePosition : public ArcActionInputAnalog {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputAnalogMousePosition";

    ArcActionInputAnalogMousePosition() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int triggerState, int whichAxes = 3) {
        ArcActionInputAnalog::construct(ArcInputDevice::MOUSE, -1, triggerState, whichAxes);
    }

public:
    void update() override;
    /// An axis moves when its value differs from the stored one (NaN always differs).
    void updateValues(double newX, double newY) override;
};

}  // namespace arc
