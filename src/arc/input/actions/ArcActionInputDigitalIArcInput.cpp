/*
 * Answers a trigger straight from the getters of a shared press-state object, so no state is kept
 * here and `update` is not overridden.
 */
#include "arc/input/actions/ArcActionInputDigitalIArcInput.h"

#include "arc/input/ArcInput.h"
#include "arc/input/IArcInput.h"

namespace arc {

void ArcActionInputDigitalIArcInput::construct(std::shared_ptr<IArcInput> watched, int triggerState) {
    ArcActionInputDigital::construct(ArcInputDevice::IARCINPUT_OBJECT, 0, triggerState);
    input = std::move(watched);
}

bool ArcActionInputDigitalIArcInput::check(ArcAction& /*action*/) {
    if (!input) return false;
    switch (trigger) {
        case ArcInput::PRESSED:
            // The just-pressed step counts as pressed too, and below the just-released one as
            // released, even if an implementation's `pressed` getter lags behind.
            return input->get_pressed() || input->get_justPressed();
        case ArcInput::RELEASED:
            return !input->get_pressed() || input->get_justReleased();
        case ArcInput::JUST_PRESSED:
            return input->get_justPressed();
        case ArcInput::JUST_RELEASED:
            return input->get_justReleased();
        default:
            return false;
    }
}

void ArcActionInputDigitalIArcInput::onDestroy() {
    ArcActionInputDigital::onDestroy();
    input = nullptr;
}

}  // namespace arc
