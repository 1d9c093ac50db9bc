#pragma once

#include "arc/input/actions/ArcActionInputAnalogMouseMotion.h"

namespace arc {

/// Mouse motion counted only while a mouse button (-1 left, -2 middle, -3 right) is down; the last position
/// follows the mouse also while it is up.
class ArcActionInputAnalogClickAndDragMouseMotion : public ArcActionInputAnalogMouseMotion {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputAnalogClickAndDragMouseMotion";

    ArcActionInputAnalogClickAndDragMouseMotion() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int mouseButton, int triggerState, int whichAxes = 3, int pixels = 10, double minimum = 0.1,
                   bool flipY = false, bool flipX = false) {
        ArcActionInputAnalogMouseMotion::construct(triggerState, whichAxes, pixels, minimum, flipY, flipX);
        button = mouseButton;
    }

public:
    int button = -1;

    /// Both values 0 while the button is up (or names no button).
    void updateValues(double newX, double newY) override;
};

}  // namespace arc
