/*
 * Answers press-state queries by passing the list's fixed state to its gamepad. The pointer is
 * used unchecked, so construct must come first with a live gamepad.
 */
#include "arc/input/gamepad/lists/ArcBaseGamepadList.h"

#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadButton.h"

namespace arc {

void ArcBaseGamepadList::construct(int state, ArcGamepad* owner) {
    status = state;
    gamepad = owner;
}

bool ArcBaseGamepadList::check(int inputID) const {
    return gamepad->checkStatus(inputID, status);
}

bool ArcBaseGamepadList::checkRaw(int rawID) const {
    return gamepad->checkStatusRaw(rawID, status);
}

bool ArcBaseGamepadList::get_ANY() const {
    const auto& buttons = gamepad->buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Empty slots are skipped, and the button's own ID is asked for, not its position in the
        // vector.
        if (buttons[i] && gamepad->checkStatusRaw(buttons[i]->ID, status)) return true;
    }
    return false;
}

bool ArcBaseGamepadList::get_ALL() const {
    const auto& buttons = gamepad->buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The first button in another state settles the answer.
        if (buttons[i] && !gamepad->checkStatusRaw(buttons[i]->ID, status)) return false;
    }
    return true;
}

}  // namespace arc
