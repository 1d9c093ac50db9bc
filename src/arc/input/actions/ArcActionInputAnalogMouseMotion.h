#pragma once

#include "arc/input/actions/ArcActionInputAnalog.h"

namespace arc {

/// The mouse's movement since the previous update, in units of `pixelsPerUnit` pixels; a value smaller than
/// `deadZone` counts as 0. The first update measures from (0, 0).
class ArcActionInputAnalogMouseMotion : public ArcActionInputAnalog {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputAnalogMouseMotion";

    ArcActionInputAnalogMouseMotion() = default;

protected:
    friend struct lang::MakeAccess;
    /// A `pixelsPerUnit` below 1 becomes 1. The vertical flag comes before the horizontal one.
    void construct(int triggerState, int whichAxes = 3, int pixels = 10, double minimum = 0.1, bool flipY = false,
                   bool flipX = false);

public:
    double lastX = 0;
    double lastY = 0;
    int    pixelsPerUnit = 10;
    double deadZone = 0.1;
    bool   invertX = false;
    bool   invertY = false;

    void update() override;
    /// Turns a mouse position into the movement since the previous one.
    void updateXYPosition(double mouseX, double mouseY);
};

}  // namespace arc
