#include "arc/input/actions/ArcActionInputAnalogClickAndDragMouseMotion.h"

#include "arc/ArcG.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/input/mouse/ArcMouseButton.h"

namespace arc {

void ArcActionInputAnalogClickAndDragMouseMotion::updateValues(double newX, double newY) {
    const ArcMouseButton* held = ArcG::mouse ? ArcG::mouse->getButtonByID(button) : nullptr;
    if (!held || !held->get_pressed()) {
        newX = 0;
        newY = 0;
    }
    ArcActionInputAnalogMouseMotion::updateValues(newX, newY);
}

}  // namespace arc
