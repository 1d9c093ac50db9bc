/*
 * Keeps a pair of tables, raw to logical and logical to raw, for each of three states of a Wii
 * Remote: bare, with a Nunchuk, and with a Classic Controller. Each state has its own set of raw
 * constants, so a lookup must use the pair that fits the current attachment. `set_attachment`
 * changes the sticks to match, and the Classic Controller's raw-to-logical table searches those
 * sticks for directions. The logical-to-raw tables take their sticks from `MayflashWiiRemoteID`
 * and do not depend on that call.
 */
#include "arc/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/MayflashWiiRemoteID.h"

namespace arc {

// Leaves the sticks alone: `construct` runs this after `set_attachment`, so assigning them here
// would undo the choice made for the attachment. Motion support stays false, as `construct` left
// it.
void MayflashWiiRemoteMapping::initValues() {
    supportsPointer = true;
}

// Each case sets both sticks, so nothing remains from the previous attachment. A value without a
// case would keep the old sticks and still be stored, so a new attachment needs its own case here.
ArcGamepadAttachment MayflashWiiRemoteMapping::set_attachment(ArcGamepadAttachment attachment) {
    switch (attachment) {
        case ArcGamepadAttachment::NONE:
            // The d-pad of the bare remote stands in as the left stick, so code that asks for
            // LEFT_ANALOG_STICK still gets a descriptor.
            leftStick = MayflashWiiRemoteID::REMOTE_DPAD();
            rightStick = nullptr;
            break;
        case ArcGamepadAttachment::WII_NUNCHUCK:
            leftStick = MayflashWiiRemoteID::LEFT_ANALOG_STICK();
            // The clearing matters after a Classic Controller: without it, `getAnalogStick` would
            // go on returning that controller's right stick.
            rightStick = nullptr;
            break;
        case ArcGamepadAttachment::WII_CLASSIC_CONTROLLER:
            // The left stick comes from the same getter as the Nunchuk's; this is the one
            // attachment with a right stick.
            leftStick = MayflashWiiRemoteID::LEFT_ANALOG_STICK();
            rightStick = MayflashWiiRemoteID::RIGHT_ANALOG_STICK();
            break;
    }
    // The base stores the value. The call must name the base class, because an unqualified one
    // would come back to this override without end.
    return ArcGamepadMapping::set_attachment(attachment);
}

// ONE and TWO take the places of X and Y. The d-pad answers with the DPAD inputs even though it
// also serves as the left stick, so pressing up gives DPAD_UP and not LEFT_STICK_DIGITAL_UP.
int MayflashWiiRemoteMapping::getIDDefault(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case MayflashWiiRemoteID::REMOTE_A:
            return ID::A;
        case MayflashWiiRemoteID::REMOTE_B:
            return ID::B;
        case MayflashWiiRemoteID::REMOTE_ONE:
            return ID::X;
        case MayflashWiiRemoteID::REMOTE_TWO:
            return ID::Y;
        case MayflashWiiRemoteID::REMOTE_MINUS:
            return ID::BACK;
        case MayflashWiiRemoteID::REMOTE_PLUS:
            return ID::START;
        case MayflashWiiRemoteID::REMOTE_HOME:
            return ID::GUIDE;
        case MayflashWiiRemoteID::REMOTE_DPAD_UP:
            return ID::DPAD_UP;
        case MayflashWiiRemoteID::REMOTE_DPAD_DOWN:
            return ID::DPAD_DOWN;
        case MayflashWiiRemoteID::REMOTE_DPAD_LEFT:
            return ID::DPAD_LEFT;
        case MayflashWiiRemoteID::REMOTE_DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        default:
            return ID::NONE;
    }
}

// The Nunchuk's own buttons go to the left side, C as shoulder and Z as trigger; no index gives
// RIGHT_SHOULDER or RIGHT_TRIGGER.
int MayflashWiiRemoteMapping::getIDNunchuk(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case MayflashWiiRemoteID::NUNCHUK_A:
            return ID::A;
        case MayflashWiiRemoteID::NUNCHUK_B:
            return ID::B;
        case MayflashWiiRemoteID::NUNCHUK_ONE:
            return ID::X;
        case MayflashWiiRemoteID::NUNCHUK_TWO:
            return ID::Y;
        case MayflashWiiRemoteID::NUNCHUK_C:
            return ID::LEFT_SHOULDER;
        case MayflashWiiRemoteID::NUNCHUK_MINUS:
            return ID::BACK;
        case MayflashWiiRemoteID::NUNCHUK_PLUS:
            return ID::START;
        case MayflashWiiRemoteID::NUNCHUK_HOME:
            return ID::GUIDE;
        case MayflashWiiRemoteID::NUNCHUK_DPAD_UP:
            return ID::DPAD_UP;
        case MayflashWiiRemoteID::NUNCHUK_DPAD_DOWN:
            return ID::DPAD_DOWN;
        case MayflashWiiRemoteID::NUNCHUK_DPAD_LEFT:
            return ID::DPAD_LEFT;
        case MayflashWiiRemoteID::NUNCHUK_DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        case MayflashWiiRemoteID::NUNCHUK_Z:
            return ID::LEFT_TRIGGER;
        default:
            return ID::NONE;
    }
}

// The letters are crossed in pairs, A with B and X with Y, because logical inputs go by a button's
// place on the pad and not by its label. The button labelled B gives A, and the one labelled Y
// gives X.
int MayflashWiiRemoteMapping::getIDClassicController(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case MayflashWiiRemoteID::CLASSIC_B:
            return ID::A;
        case MayflashWiiRemoteID::CLASSIC_A:
            return ID::B;
        case MayflashWiiRemoteID::CLASSIC_Y:
            return ID::X;
        case MayflashWiiRemoteID::CLASSIC_X:
            return ID::Y;
        case MayflashWiiRemoteID::CLASSIC_ZL:
            return ID::LEFT_SHOULDER;
        case MayflashWiiRemoteID::CLASSIC_ZR:
            return ID::RIGHT_SHOULDER;
        case MayflashWiiRemoteID::CLASSIC_SELECT:
            return ID::BACK;
        case MayflashWiiRemoteID::CLASSIC_START:
            return ID::START;
        case MayflashWiiRemoteID::CLASSIC_HOME:
            return ID::GUIDE;
        case MayflashWiiRemoteID::CLASSIC_DPAD_UP:
            return ID::DPAD_UP;
        case MayflashWiiRemoteID::CLASSIC_DPAD_DOWN:
            return ID::DPAD_DOWN;
        case MayflashWiiRemoteID::CLASSIC_DPAD_LEFT:
            return ID::DPAD_LEFT;
        case MayflashWiiRemoteID::CLASSIC_DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        // L and R are the triggers, while ZL and ZR above are the shoulders;
        // `getRawClassicController` must keep the same pairing.
        case MayflashWiiRemoteID::CLASSIC_L:
            return ID::LEFT_TRIGGER;
        case MayflashWiiRemoteID::CLASSIC_R:
            return ID::RIGHT_TRIGGER;
        default:
            // Searches this mapping's current sticks, so it needs `set_attachment` to have chosen
            // the Classic Controller. With a null right stick, an index that only the right stick
            // has would give NONE.
            return stickDirectionID(rawID);
    }
}

// The inverse of `getIDDefault`, entry for entry: X gives REMOTE_ONE, which that table turns back
// into X.
int MayflashWiiRemoteMapping::getRawDefault(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return MayflashWiiRemoteID::REMOTE_A;
        case ID::B:
            return MayflashWiiRemoteID::REMOTE_B;
        case ID::X:
            return MayflashWiiRemoteID::REMOTE_ONE;
        case ID::Y:
            return MayflashWiiRemoteID::REMOTE_TWO;
        case ID::BACK:
            return MayflashWiiRemoteID::REMOTE_MINUS;
        case ID::START:
            return MayflashWiiRemoteID::REMOTE_PLUS;
        case ID::GUIDE:
            return MayflashWiiRemoteID::REMOTE_HOME;
        case ID::DPAD_UP:
            return MayflashWiiRemoteID::REMOTE_DPAD_UP;
        case ID::DPAD_DOWN:
            return MayflashWiiRemoteID::REMOTE_DPAD_DOWN;
        case ID::DPAD_LEFT:
            return MayflashWiiRemoteID::REMOTE_DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return MayflashWiiRemoteID::REMOTE_DPAD_RIGHT;
        default:
            // Shoulders, triggers and stick directions all end here, since the bare remote has no
            // raw index for them in this table.
            return -1;
    }
}

// Undoes `getIDNunchuk` for the buttons, so LEFT_TRIGGER gives NUNCHUK_Z, and adds the two pointer
// axes.
int MayflashWiiRemoteMapping::getRawNunchuk(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return MayflashWiiRemoteID::NUNCHUK_A;
        case ID::B:
            return MayflashWiiRemoteID::NUNCHUK_B;
        case ID::X:
            return MayflashWiiRemoteID::NUNCHUK_ONE;
        case ID::Y:
            return MayflashWiiRemoteID::NUNCHUK_TWO;
        case ID::LEFT_SHOULDER:
            return MayflashWiiRemoteID::NUNCHUK_C;
        case ID::BACK:
            return MayflashWiiRemoteID::NUNCHUK_MINUS;
        case ID::START:
            return MayflashWiiRemoteID::NUNCHUK_PLUS;
        case ID::GUIDE:
            return MayflashWiiRemoteID::NUNCHUK_HOME;
        case ID::DPAD_UP:
            return MayflashWiiRemoteID::NUNCHUK_DPAD_UP;
        case ID::DPAD_DOWN:
            return MayflashWiiRemoteID::NUNCHUK_DPAD_DOWN;
        case ID::DPAD_LEFT:
            return MayflashWiiRemoteID::NUNCHUK_DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return MayflashWiiRemoteID::NUNCHUK_DPAD_RIGHT;
        case ID::LEFT_TRIGGER:
            return MayflashWiiRemoteID::NUNCHUK_Z;
        case ID::POINTER_X:
            return MayflashWiiRemoteID::NUNCHUK_POINTER_X;
        case ID::POINTER_Y:
            return MayflashWiiRemoteID::NUNCHUK_POINTER_Y;
        default:
            // The null right stick makes all four right-stick directions come out as -1; the left
            // ones come from the Nunchuk's stick.
            return stickDirectionRawID(inputID, MayflashWiiRemoteID::LEFT_ANALOG_STICK().get(), nullptr);
    }
}

// Crosses the letters the same way as `getIDClassicController`, so that a round trip returns to
// its start: A gives CLASSIC_B, and CLASSIC_B gives A. A change to one pair must be made in both
// tables.
int MayflashWiiRemoteMapping::getRawClassicController(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return MayflashWiiRemoteID::CLASSIC_B;
        case ID::B:
            return MayflashWiiRemoteID::CLASSIC_A;
        case ID::X:
            return MayflashWiiRemoteID::CLASSIC_Y;
        case ID::Y:
            return MayflashWiiRemoteID::CLASSIC_X;
        case ID::LEFT_SHOULDER:
            return MayflashWiiRemoteID::CLASSIC_ZL;
        case ID::RIGHT_SHOULDER:
            return MayflashWiiRemoteID::CLASSIC_ZR;
        case ID::BACK:
            return MayflashWiiRemoteID::CLASSIC_SELECT;
        case ID::START:
            return MayflashWiiRemoteID::CLASSIC_START;
        case ID::GUIDE:
            return MayflashWiiRemoteID::CLASSIC_HOME;
        case ID::DPAD_UP:
            return MayflashWiiRemoteID::CLASSIC_DPAD_UP;
        case ID::DPAD_DOWN:
            return MayflashWiiRemoteID::CLASSIC_DPAD_DOWN;
        case ID::DPAD_LEFT:
            return MayflashWiiRemoteID::CLASSIC_DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return MayflashWiiRemoteID::CLASSIC_DPAD_RIGHT;
        case ID::LEFT_TRIGGER:
            return MayflashWiiRemoteID::CLASSIC_L;
        case ID::RIGHT_TRIGGER:
            return MayflashWiiRemoteID::CLASSIC_R;
        // Of the three logical-to-raw tables only this one answers the EXTRA inputs, with the
        // buttons ONE and TWO.
        case ID::EXTRA_0:
            return MayflashWiiRemoteID::CLASSIC_ONE;
        case ID::EXTRA_1:
            return MayflashWiiRemoteID::CLASSIC_TWO;
        default:
            // Both sticks are passed, so all eight stick directions can be found here; any other
            // input left over gives -1.
            return stickDirectionRawID(inputID, MayflashWiiRemoteID::LEFT_ANALOG_STICK().get(),
                                       MayflashWiiRemoteID::RIGHT_ANALOG_STICK().get());
    }
}

}  // namespace arc
