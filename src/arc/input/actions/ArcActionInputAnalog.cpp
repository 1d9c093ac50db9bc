/*
 * Turns pairs of device values into one movement state per axis and matches the trigger against
 * them. `updateValues` has to run before `check` in a frame, since it moves the states and stores
 * the pair that `check` offers to the action.
 */
#include "arc/input/actions/ArcActionInputAnalog.h"

#include "arc/input/ArcInput.h"
#include "arc/input/actions/ArcAction.h"

namespace arc {
namespace {

void moveAxis(ArcInput& moved, bool moving) {
    if (moving) {
        moved.press();
    } else {
        moved.release();
    }
}

}  // namespace

void ArcActionInputAnalog::construct(ArcInputDevice inputDevice, int input, int triggerState, int whichAxes,
                                     int deviceNumber) {
    ArcActionInput::construct(ArcInputType::ANALOG, inputDevice, input, triggerState, deviceNumber);
    axis = whichAxes;
    x = 0;
    y = 0;
    xMoved = lang::make<ArcInput>(0);
    yMoved = lang::make<ArcInput>(1);
}

bool ArcActionInputAnalog::check(ArcAction& action) {
    bool match = matches();
    if (match) {
        // `axis` limits the comparison, not the values: with axis 0 and the pair (0.5, 0.3), both
        // numbers are offered. A match on trigger 0 offers its pair too, and its zeros then keep
        // out inputs consulted later.
        action.offerAnalogValues(x, y);
    }
    return match;
}

bool ArcActionInputAnalog::matches() const {
    switch (axis) {
        case 0:
            return checkAxis(A_X, trigger);
        case 1:
            return checkAxis(A_Y, trigger);
        case 2:
            // Both axes must be in the state in the same frame: with trigger 2, x at 2 and y at 1
            // is no match.
            return checkAxis(A_X, trigger) && checkAxis(A_Y, trigger);
        case 3:
            return matchesEither();
        default:
            return false;
    }
}

bool ArcActionInputAnalog::matchesEither() const {
    // Still covers 0 and -1, so an axis that stops in this very frame counts as still below. With
    // trigger 2, x at 2 and y at -1 is a start, while x at 2 and y at 1 is not.
    bool xStill = checkAxis(A_X, ArcInput::RELEASED);
    bool yStill = checkAxis(A_Y, ArcInput::RELEASED);
    switch (trigger) {
        case ArcInput::PRESSED:
            return checkAxis(A_X, ArcInput::PRESSED) || checkAxis(A_Y, ArcInput::PRESSED);
        case ArcInput::RELEASED:
            return xStill || yStill;
        case ArcInput::JUST_PRESSED: {
            // A start while the other axis already moves is no start of the movement.
            bool xStarts = checkAxis(A_X, ArcInput::JUST_PRESSED);
            bool yStarts = checkAxis(A_Y, ArcInput::JUST_PRESSED);
            return (xStarts && yStarts) || (xStarts && yStill) || (xStill && yStarts);
        }
        case ArcInput::JUST_RELEASED: {
            bool xStops = checkAxis(A_X, ArcInput::JUST_RELEASED);
            bool yStops = checkAxis(A_Y, ArcInput::JUST_RELEASED);
            // Both axes stopping together needs no case of its own, because an axis at -1 is also
            // still.
            return (xStops && yStill) || (xStill && yStops);
        }
        default:
            return false;
    }
}

void ArcActionInputAnalog::updateValues(double newX, double newY) {
    moveAxis(*xMoved, newX != 0);
    moveAxis(*yMoved, newY != 0);
    x = newX;
    y = newY;
}

bool ArcActionInputAnalog::checkAxis(bool xAxis, int state) const {
    return compareState(state, (xAxis ? xMoved : yMoved)->current);
}

}  // namespace arc
