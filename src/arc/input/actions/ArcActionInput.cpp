/*
 * Stores what an input is bound to and supplies the comparison by which derived inputs decide
 * whether they match.
 */
#include "arc/input/actions/ArcActionInput.h"

#include "arc/input/ArcInput.h"

namespace arc {

void ArcActionInput::construct(ArcInputType inputType, ArcInputDevice inputDevice, int input, int triggerState,
                               int deviceNumber) {
    destroyed = false;
    type = inputType;
    device = inputDevice;
    inputID = input;
    trigger = triggerState;
    deviceID = deviceNumber;
}

bool ArcActionInput::check(ArcAction& /*action*/) {
    return false;
}

// The plain states also accept their edge states. A key that goes 2, 1, 1 while held matches
// trigger 1 in three frames and trigger 2 in the first; a trigger outside the four states, such as
// 3, gives false.
bool ArcActionInput::compareState(int desired, int actual) {
    switch (desired) {
        case ArcInput::PRESSED:
            return actual == ArcInput::PRESSED || actual == ArcInput::JUST_PRESSED;
        case ArcInput::RELEASED:
            return actual == ArcInput::RELEASED || actual == ArcInput::JUST_RELEASED;
        case ArcInput::JUST_PRESSED:
            return actual == ArcInput::JUST_PRESSED;
        case ArcInput::JUST_RELEASED:
            return actual == ArcInput::JUST_RELEASED;
        default:
            return false;
    }
}

}  // namespace arc
