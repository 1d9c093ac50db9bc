#include "arc/input/actions/ArcActionInputDigitalMouse.h"

#include "arc/ArcG.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/input/mouse/ArcMouseButton.h"

namespace arc {

bool ArcActionInputDigitalMouse::check(ArcAction& /*action*/) {
    const ArcMouseButton* button = ArcG::mouse ? ArcG::mouse->getButtonByID(inputID) : nullptr;
    return button && compareState(trigger, button->current);
}

}  // namespace arc
