/*
 * Zeroes the motion while the button is up, then passes it on, so letting go in mid-drag counts as
 * the movement stopping.
 */
#include "arc/input/actions/ArcActionInputAnalogClickAndDragMouseMotion.h"

#include "arc/input/mouse/ArcMouseButton.h"

namespace arc {

void ArcActionInputAnalogClickAndDragMouseMotion::updateValues(double newX, double newY) {
    std::shared_ptr<ArcMouseButton> held = ArcMouseButton::getByID(button);
    if (!held || !held->get_pressed()) {
        newX = 0;
        newY = 0;
    }
    ArcActionInputAnalogMouseMotion::updateValues(newX, newY);
}

}  // namespace arc
