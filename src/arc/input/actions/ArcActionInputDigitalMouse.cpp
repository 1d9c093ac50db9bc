/*
 * Finds the button by its ID at each check and compares its current state with the trigger.
 */
#include "arc/input/actions/ArcActionInputDigitalMouse.h"

#include "arc/input/mouse/ArcMouseButton.h"

namespace arc {

bool ArcActionInputDigitalMouse::check(ArcAction& /*action*/) {
    std::shared_ptr<ArcMouseButton> button = ArcMouseButton::getByID(inputID);
    return button && compareState(trigger, button->current);
}

}  // namespace arc
