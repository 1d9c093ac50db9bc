/*
 * Reports the mouse position itself as the pair and takes movement from its change: a mouse
 * resting at x 300 still reports 300, but its x axis is released.
 */
#include "arc/input/actions/ArcActionInputAnalogMousePosition.h"

#include "arc/ArcG.h"
#include "arc/input/ArcInput.h"
#include "arc/input/mouse/ArcMouse.h"

namespace arc {

void ArcActionInputAnalogMousePosition::update() {
    if (!ArcG::mouse) return;
    updateValues(ArcG::mouse->x, ArcG::mouse->y);
}

void ArcActionInputAnalogMousePosition::updateValues(double newX, double newY) {
    if (newX != x) {
        xMoved->press();
    } else {
        xMoved->release();
    }
    if (newY != y) {
        yMoved->press();
    } else {
        yMoved->release();
    }
    // Replaced last, since the comparisons above need the previous pair.
    x = newX;
    y = newY;
}

}  // namespace arc
