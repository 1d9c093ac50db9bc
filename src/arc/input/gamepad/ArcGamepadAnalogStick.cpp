/*
 * Sets up a stick from its axis indices and a model's optional settings, and prints the result for
 * debugging.
 */
#include "arc/input/gamepad/ArcGamepadAnalogStick.h"

#include "arc/util/ArcStringUtil.h"
#include "arc/util/LabelValuePair.h"

namespace arc {

void ArcGamepadAnalogStick::construct(int xAxis, int yAxis, const std::optional<Settings>& settings) {
    x = xAxis;
    y = yAxis;
    // The members then keep their header defaults, which match the fallbacks below (-1, 0.5,
    // BOTH), so change both together. A partial Settings works too: with only `up` = 21, the other
    // three directions stay -1.
    if (!settings) return;
    mode = settings->mode.value_or(ArcAnalogToDigitalMode::BOTH);
    rawUp = settings->up.value_or(-1);
    rawDown = settings->down.value_or(-1);
    rawLeft = settings->left.value_or(-1);
    rawRight = settings->right.value_or(-1);
    digitalThreshold = settings->threshold.value_or(0.5);
}

std::string ArcGamepadAnalogStick::toString() const {
    return ArcStringUtil::getDebugString({
        LabelValuePair::weak("x", x),
        LabelValuePair::weak("y", y),
        LabelValuePair::weak("rawUp", rawUp),
        LabelValuePair::weak("rawDown", rawDown),
        LabelValuePair::weak("rawLeft", rawLeft),
        LabelValuePair::weak("rawRight", rawRight),
        LabelValuePair::weak("digitalThreshold", digitalThreshold),
        LabelValuePair::weak("mode", arc::toString(mode)),
    });
}

}  // namespace arc
