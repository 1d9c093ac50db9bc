/*
 * Turns the wheel delta into a press state: `update` presses or releases a private input by the
 * delta's direction, and `check` compares that state with the trigger, so the update has to come
 * first.
 */
#include "arc/input/actions/ArcActionInputDigitalMouseWheel.h"

#include "arc/ArcG.h"
#include "arc/input/ArcInput.h"
#include "arc/input/mouse/ArcMouse.h"

namespace arc {

void ArcActionInputDigitalMouseWheel::construct(bool positive, int triggerState) {
    ArcActionInputDigital::construct(ArcInputDevice::MOUSE_WHEEL, 0, triggerState);
    input = lang::make<ArcInput>(0);
    sign = positive ? 1 : -1;
}

void ArcActionInputDigitalMouseWheel::update() {
    int wheel = ArcG::mouse ? ArcG::mouse->wheel : 0;
    // In 64 bits: a wheel delta of INT_MIN turned negative must not wrap.
    if (static_cast<long long>(wheel) * sign > 0) {
        // Delta -3 with sign -1 gives 3 and presses; delta 0 releases for both signs.
        input->press();
    } else {
        input->release();
    }
}

bool ArcActionInputDigitalMouseWheel::check(ArcAction& /*action*/) {
    return compareState(trigger, input->current);
}

}  // namespace arc
