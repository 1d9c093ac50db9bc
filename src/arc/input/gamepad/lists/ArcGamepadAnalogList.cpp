/*
 * Builds the three analog views over one gamepad. The movement views reuse the button states:
 * JUST_PRESSED for leaving the dead zone, JUST_RELEASED for returning to it.
 */
#include "arc/input/gamepad/lists/ArcGamepadAnalogList.h"

#include "arc/input/ArcInput.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogStateList.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogValueList.h"

namespace arc {

void ArcGamepadAnalogList::construct(ArcGamepad* gamepad) {
    value = lang::make<ArcGamepadAnalogValueList>(gamepad);
    justMoved = lang::make<ArcGamepadAnalogStateList>(ArcInput::JUST_PRESSED, gamepad);
    justReleased = lang::make<ArcGamepadAnalogStateList>(ArcInput::JUST_RELEASED, gamepad);
}

}  // namespace arc
