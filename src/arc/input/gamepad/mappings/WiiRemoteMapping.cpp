/*
 * Gives a Wii Remote three layouts: alone, with a nunchuk, and with a classic controller.
 * set_attachment installs the sticks and passes the attachment to the base class; the inherited
 * getID and getRawID then use that attachment to choose one of the table pairs below. Sticks and
 * tables therefore change together only when the attachment is changed through set_attachment.
 * Each pair has its own set of WiiRemoteID constants, so a button has to be edited in both
 * directions of the right pair.
 */
#include "arc/input/gamepad/mappings/WiiRemoteMapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/WiiRemoteID.h"

namespace arc {

// Leaves leftStick and rightStick alone, because which sticks exist depends on the attachment.
// They are assigned in set_attachment.
void WiiRemoteMapping::initValues() {
    supportsMotion = true;
}

bool WiiRemoteMapping::isAxisFlipped(int axisID) const {
    return axisID == WiiRemoteID::REMOTE_NULL_AXIS;
}

bool WiiRemoteMapping::isAxisForMotion(int axisID) const {
    // The attachment is tested first because the same axis number changes its role with it: axis 2
    // counts as motion with a nunchuk, but not once a classic controller is attached. The answer
    // should therefore not be cached across an attachment change.
    if (get_attachment() == ArcGamepadAttachment::WII_CLASSIC_CONTROLLER) return false;
    return axisID == WiiRemoteID::REMOTE_TILT_PITCH || axisID == WiiRemoteID::REMOTE_TILT_ROLL;
}

ArcGamepadAttachment WiiRemoteMapping::set_attachment(ArcGamepadAttachment attachment) {
    // Each case assigns both sticks, including the null ones, so nothing is left over from the
    // previous attachment. Going from the classic controller to the nunchuk, for example, keeps a
    // left stick but has to clear the right one.
    switch (attachment) {
        case ArcGamepadAttachment::NONE:
            leftStick = WiiRemoteID::REMOTE_DPAD();
            rightStick = nullptr;
            break;
        case ArcGamepadAttachment::WII_NUNCHUCK:
            leftStick = WiiRemoteID::LEFT_ANALOG_STICK();
            rightStick = nullptr;
            break;
        case ArcGamepadAttachment::WII_CLASSIC_CONTROLLER:
            leftStick = WiiRemoteID::LEFT_ANALOG_STICK();
            rightStick = WiiRemoteID::RIGHT_ANALOG_STICK();
            break;
    }
    // The sticks are already in place when the base class takes the attachment, and its result is
    // handed back unchanged.
    return ArcGamepadMapping::set_attachment(attachment);
}

// The remote on its own. The ONE and TWO buttons stand in for X and Y, and MINUS and PLUS for BACK
// and START, which gives game code the same input IDs as other controllers.
int WiiRemoteMapping::getIDDefault(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case WiiRemoteID::REMOTE_A:
            return ID::A;
        case WiiRemoteID::REMOTE_B:
            return ID::B;
        case WiiRemoteID::REMOTE_ONE:
            return ID::X;
        case WiiRemoteID::REMOTE_TWO:
            return ID::Y;
        case WiiRemoteID::REMOTE_MINUS:
            return ID::BACK;
        case WiiRemoteID::REMOTE_PLUS:
            return ID::START;
        case WiiRemoteID::REMOTE_HOME:
            return ID::GUIDE;
        case WiiRemoteID::REMOTE_DPAD_UP:
            return ID::DPAD_UP;
        case WiiRemoteID::REMOTE_DPAD_DOWN:
            return ID::DPAD_DOWN;
        case WiiRemoteID::REMOTE_DPAD_LEFT:
            return ID::DPAD_LEFT;
        case WiiRemoteID::REMOTE_DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        // There is no stick lookup here, unlike in the classic table: a lone remote has no analog
        // stick, and its directions are covered by the d-pad cases above. Anything else is
        // reported as no input.
        default:
            return ID::NONE;
    }
}

// The remote's buttons again, but through the NUNCHUK constants, plus the two buttons C and Z.
// These become the left shoulder and left trigger; the right-hand counterparts have no case in
// this layout.
int WiiRemoteMapping::getIDNunchuk(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case WiiRemoteID::NUNCHUK_A:
            return ID::A;
        case WiiRemoteID::NUNCHUK_B:
            return ID::B;
        case WiiRemoteID::NUNCHUK_ONE:
            return ID::X;
        case WiiRemoteID::NUNCHUK_TWO:
            return ID::Y;
        case WiiRemoteID::NUNCHUK_C:
            return ID::LEFT_SHOULDER;
        case WiiRemoteID::NUNCHUK_MINUS:
            return ID::BACK;
        case WiiRemoteID::NUNCHUK_PLUS:
            return ID::START;
        case WiiRemoteID::NUNCHUK_HOME:
            return ID::GUIDE;
        case WiiRemoteID::NUNCHUK_DPAD_UP:
            return ID::DPAD_UP;
        case WiiRemoteID::NUNCHUK_DPAD_DOWN:
            return ID::DPAD_DOWN;
        case WiiRemoteID::NUNCHUK_DPAD_LEFT:
            return ID::DPAD_LEFT;
        case WiiRemoteID::NUNCHUK_DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        case WiiRemoteID::NUNCHUK_Z:
            return ID::LEFT_TRIGGER;
        // Raw IDs outside the button cases give NONE. Stick directions are handled by
        // getRawNunchuk, from input to raw index.
        default:
            return ID::NONE;
    }
}

int WiiRemoteMapping::getIDClassicController(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        // The face buttons are crossed in pairs: CLASSIC_B becomes ID::A and CLASSIC_A becomes
        // ID::B, and likewise Y and X. getRawClassicController makes the same swap, so CLASSIC_B
        // leads to ID::A and back to CLASSIC_B.
        case WiiRemoteID::CLASSIC_B:
            return ID::A;
        case WiiRemoteID::CLASSIC_A:
            return ID::B;
        case WiiRemoteID::CLASSIC_Y:
            return ID::X;
        case WiiRemoteID::CLASSIC_X:
            return ID::Y;
        // ZL and ZR are the shoulders here, and L and R further down are the triggers. Both
        // directions must agree on this.
        case WiiRemoteID::CLASSIC_ZL:
            return ID::LEFT_SHOULDER;
        case WiiRemoteID::CLASSIC_ZR:
            return ID::RIGHT_SHOULDER;
        case WiiRemoteID::CLASSIC_SELECT:
            return ID::BACK;
        case WiiRemoteID::CLASSIC_START:
            return ID::START;
        case WiiRemoteID::CLASSIC_HOME:
            return ID::GUIDE;
        case WiiRemoteID::CLASSIC_DPAD_UP:
            return ID::DPAD_UP;
        case WiiRemoteID::CLASSIC_DPAD_DOWN:
            return ID::DPAD_DOWN;
        case WiiRemoteID::CLASSIC_DPAD_LEFT:
            return ID::DPAD_LEFT;
        case WiiRemoteID::CLASSIC_DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        case WiiRemoteID::CLASSIC_L:
            return ID::LEFT_TRIGGER;
        case WiiRemoteID::CLASSIC_R:
            return ID::RIGHT_TRIGGER;
        // The classic controller's X and Y already fill ID::Y and ID::X, so ONE and TWO get the
        // extra IDs, not X and Y as on the lone remote.
        case WiiRemoteID::CLASSIC_ONE:
            return ID::EXTRA_0;
        case WiiRemoteID::CLASSIC_TWO:
            return ID::EXTRA_1;
        default:
            return stickDirectionID(rawID);
    }
}

int WiiRemoteMapping::getRawDefault(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return WiiRemoteID::REMOTE_A;
        case ID::B:
            return WiiRemoteID::REMOTE_B;
        case ID::X:
            return WiiRemoteID::REMOTE_ONE;
        case ID::Y:
            return WiiRemoteID::REMOTE_TWO;
        case ID::BACK:
            return WiiRemoteID::REMOTE_MINUS;
        case ID::START:
            return WiiRemoteID::REMOTE_PLUS;
        case ID::GUIDE:
            return WiiRemoteID::REMOTE_HOME;
        case ID::DPAD_UP:
            return WiiRemoteID::REMOTE_DPAD_UP;
        case ID::DPAD_DOWN:
            return WiiRemoteID::REMOTE_DPAD_DOWN;
        case ID::DPAD_LEFT:
            return WiiRemoteID::REMOTE_DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return WiiRemoteID::REMOTE_DPAD_RIGHT;
        // Tilt is translated only in this direction: getIDDefault has no case for the tilt axes.
        // The same two raw axes are the ones isAxisForMotion recognises.
        case ID::TILT_PITCH:
            return WiiRemoteID::REMOTE_TILT_PITCH;
        case ID::TILT_ROLL:
            return WiiRemoteID::REMOTE_TILT_ROLL;
        // -1 means that the lone remote has no raw index for this input, for example a shoulder or
        // a trigger. Callers have to check for it before using the result as an index.
        default:
            return -1;
    }
}

int WiiRemoteMapping::getRawNunchuk(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return WiiRemoteID::NUNCHUK_A;
        case ID::B:
            return WiiRemoteID::NUNCHUK_B;
        case ID::X:
            return WiiRemoteID::NUNCHUK_ONE;
        case ID::Y:
            return WiiRemoteID::NUNCHUK_TWO;
        case ID::LEFT_SHOULDER:
            return WiiRemoteID::NUNCHUK_C;
        case ID::BACK:
            return WiiRemoteID::NUNCHUK_MINUS;
        case ID::START:
            return WiiRemoteID::NUNCHUK_PLUS;
        case ID::GUIDE:
            return WiiRemoteID::NUNCHUK_HOME;
        case ID::DPAD_UP:
            return WiiRemoteID::NUNCHUK_DPAD_UP;
        case ID::DPAD_DOWN:
            return WiiRemoteID::NUNCHUK_DPAD_DOWN;
        case ID::DPAD_LEFT:
            return WiiRemoteID::NUNCHUK_DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return WiiRemoteID::NUNCHUK_DPAD_RIGHT;
        case ID::LEFT_TRIGGER:
            return WiiRemoteID::NUNCHUK_Z;
        // The nunchuk layout has its own tilt constants, so look them up here and not in the table
        // of the lone remote.
        case ID::TILT_PITCH:
            return WiiRemoteID::NUNCHUK_TILT_PITCH;
        case ID::TILT_ROLL:
            return WiiRemoteID::NUNCHUK_TILT_ROLL;
        // The null pointer stands for the missing right stick, in line with set_attachment, which
        // clears rightStick for the nunchuk. Only the left stick is offered for the direction
        // lookup.
        default:
            return stickDirectionRawID(inputID, WiiRemoteID::LEFT_ANALOG_STICK().get(), nullptr);
    }
}

int WiiRemoteMapping::getRawClassicController(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return WiiRemoteID::CLASSIC_B;
        case ID::B:
            return WiiRemoteID::CLASSIC_A;
        case ID::X:
            return WiiRemoteID::CLASSIC_Y;
        case ID::Y:
            return WiiRemoteID::CLASSIC_X;
        case ID::LEFT_SHOULDER:
            return WiiRemoteID::CLASSIC_ZL;
        case ID::RIGHT_SHOULDER:
            return WiiRemoteID::CLASSIC_ZR;
        case ID::BACK:
            return WiiRemoteID::CLASSIC_SELECT;
        case ID::START:
            return WiiRemoteID::CLASSIC_START;
        case ID::GUIDE:
            return WiiRemoteID::CLASSIC_HOME;
        case ID::DPAD_UP:
            return WiiRemoteID::CLASSIC_DPAD_UP;
        case ID::DPAD_DOWN:
            return WiiRemoteID::CLASSIC_DPAD_DOWN;
        case ID::DPAD_LEFT:
            return WiiRemoteID::CLASSIC_DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return WiiRemoteID::CLASSIC_DPAD_RIGHT;
        case ID::LEFT_TRIGGER:
            return WiiRemoteID::CLASSIC_L;
        case ID::RIGHT_TRIGGER:
            return WiiRemoteID::CLASSIC_R;
        case ID::EXTRA_0:
            return WiiRemoteID::CLASSIC_ONE;
        case ID::EXTRA_1:
            return WiiRemoteID::CLASSIC_TWO;
        // Both sticks are offered, as this is the one layout that has two. There are no tilt cases
        // above, which matches isAxisForMotion answering false for this attachment.
        default:
            return stickDirectionRawID(inputID, WiiRemoteID::LEFT_ANALOG_STICK().get(),
                                       WiiRemoteID::RIGHT_ANALOG_STICK().get());
    }
}

}  // namespace arc
