#include "arc/input/ArcInput.h"

namespace arc {

void ArcInput::press() {
    last = current;
    current = get_pressed() ? PRESSED : JUST_PRESSED;
}

void ArcInput::release() {
    last = current;
    current = get_pressed() ? JUST_RELEASED : RELEASED;
}

void ArcInput::update() {
    // Only a state an earlier update already copied into `last` is promoted, so the step right after an edge
    // still sees the just-state.
    if (last == JUST_RELEASED && current == JUST_RELEASED) {
        current = RELEASED;
    } else if (last == JUST_PRESSED && current == JUST_PRESSED) {
        current = PRESSED;
    }
    last = current;
}

void ArcInput::reset() {
    current = RELEASED;
    last = RELEASED;
}

bool ArcInput::hasState(int state) const {
    switch (state) {
        case JUST_RELEASED:
            return get_justReleased();
        case RELEASED:
            return get_released();
        case PRESSED:
            return get_pressed();
        case JUST_PRESSED:
            return get_justPressed();
        default:
            return false;
    }
}

}  // namespace arc
