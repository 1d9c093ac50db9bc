/*
 * Derives movement from successive mouse positions: the difference is inverted if asked, scaled to
 * units, cut by the dead zone and given to the virtual `updateValues`, where a derived input can
 * still change it.
 */
#include "arc/input/actions/ArcActionInputAnalogMouseMotion.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/input/mouse/ArcMouse.h"

namespace arc {

void ArcActionInputAnalogMouseMotion::construct(int triggerState, int whichAxes, int pixels, double minimum, bool flipY,
                                                bool flipX) {
    lastX = 0;
    lastY = 0;
    // Keeps the later division from dividing by 0 or flipping the sign.
    pixelsPerUnit = pixels < 1 ? 1 : pixels;
    deadZone = minimum;
    invertX = flipX;
    invertY = flipY;
    ArcActionInputAnalog::construct(ArcInputDevice::MOUSE, -1, triggerState, whichAxes);
}

void ArcActionInputAnalogMouseMotion::update() {
    if (!ArcG::mouse) return;
    updateXYPosition(ArcG::mouse->x, ArcG::mouse->y);
}

void ArcActionInputAnalogMouseMotion::updateXYPosition(double mouseX, double mouseY) {
    double dx = mouseX - lastX;
    double dy = mouseY - lastY;
    // Stored even when the dead zone drops the movement, so slow motion does not add up. At 20
    // pixels per unit and dead zone 0.1, 1 pixel gives 0.05 and becomes 0, however often it
    // repeats.
    lastX = mouseX;
    lastY = mouseY;
    if (invertX) dx = -dx;
    if (invertY) dy = -dy;
    dx /= pixelsPerUnit;
    dy /= pixelsPerUnit;
    if (std::abs(dx) < deadZone) dx = 0;
    if (std::abs(dy) < deadZone) dy = 0;
    updateValues(dx, dy);
}

}  // namespace arc
