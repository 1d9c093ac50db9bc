/*
 * Settles a control's range and id once, when it is made, and asks the platform's device for the
 * value on each call, so no reading is kept here.
 */
#include "dais/ui/GameInputControl.h"

#include "dais/ui/GameInputDevice.h"
#include "keel/input/GameInputDevice.h"

namespace dais {

void GameInputControl::construct(GameInputDevice* device, int index) {
    device_ = device;
    index_ = index;
    const keel::GameInputDevice& native = device->get_native();
    minValue_ = native.controlKind(index) == keel::GameInputControlKind::Axis ? -1 : 0;
    maxValue_ = 1;
    id_ = native.controlId(index);
}

double GameInputControl::get_value() const {
    return device_->get_native().controlValue(index_);
}

}  // namespace dais
