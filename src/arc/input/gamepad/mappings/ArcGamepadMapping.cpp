/*
 * Supplies what the controller models share: the setup sequence, neutral answers for them to
 * override, and the search that ties the sticks' direction pseudo-buttons to logical inputs. A
 * model's own tables cover its plain buttons and can hand other values to the two stick-direction
 * helpers. `stickDirectionID` searches the sticks held by this object, so they must be set before
 * it is used, while `stickDirectionRawID` works on sticks passed to it.
 */
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "lang/PropertyTable.h"

namespace arc {

// As an ordinary method and not a constructor, this reaches the model's overrides through its
// virtual calls. The flags are cleared first because `initValues` may raise them. `initValues`
// runs last, so a stick it assigns replaces the one `set_attachment` chose.
void ArcGamepadMapping::construct(std::optional<ArcGamepadAttachment> attachment) {
    supportsMotion = false;
    supportsPointer = false;
    attachment_ = ArcGamepadAttachment::NONE;
    if (attachment) set_attachment(*attachment);
    initValues();
}

int ArcGamepadMapping::getID(int) const {
    return ArcGamepadInputID::NONE;
}

int ArcGamepadMapping::getRawID(int) const {
    return -1;
}

bool ArcGamepadMapping::isAxisFlipped(int) const {
    return false;
}

bool ArcGamepadMapping::isAxisForMotion(int) const {
    return false;
}

ArcGamepadAttachment ArcGamepadMapping::set_attachment(ArcGamepadAttachment attachment) {
    attachment_ = attachment;
    return attachment;
}

std::shared_ptr<ArcGamepadAnalogStick> ArcGamepadMapping::getAnalogStick(int inputID) const {
    if (inputID == ArcGamepadInputID::LEFT_ANALOG_STICK) return leftStick;
    if (inputID == ArcGamepadInputID::RIGHT_ANALOG_STICK) return rightStick;
    return nullptr;
}

// The left stick is searched first, so an index that both sticks share resolves to the left one.
int ArcGamepadMapping::stickDirectionID(int rawID) const {
    using ID = ArcGamepadInputID;
    // Without this test, looking up -1 with a left stick whose `rawUp` is -1 would report
    // LEFT_STICK_DIGITAL_UP.
    if (rawID == -1) return ID::NONE;  // a stick without direction buttons has -1 there
    if (const ArcGamepadAnalogStick* stick = leftStick.get()) {
        if (rawID == stick->rawUp) return ID::LEFT_STICK_DIGITAL_UP;
        if (rawID == stick->rawDown) return ID::LEFT_STICK_DIGITAL_DOWN;
        if (rawID == stick->rawLeft) return ID::LEFT_STICK_DIGITAL_LEFT;
        if (rawID == stick->rawRight) return ID::LEFT_STICK_DIGITAL_RIGHT;
    }
    if (const ArcGamepadAnalogStick* stick = rightStick.get()) {
        if (rawID == stick->rawUp) return ID::RIGHT_STICK_DIGITAL_UP;
        if (rawID == stick->rawDown) return ID::RIGHT_STICK_DIGITAL_DOWN;
        if (rawID == stick->rawLeft) return ID::RIGHT_STICK_DIGITAL_LEFT;
        if (rawID == stick->rawRight) return ID::RIGHT_STICK_DIGITAL_RIGHT;
    }
    return ID::NONE;
}

// Being static, it does not depend on this mapping's stick fields and can answer before they are
// filled.
int ArcGamepadMapping::stickDirectionRawID(int inputID, const ArcGamepadAnalogStick* left,
                                           const ArcGamepadAnalogStick* right) {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::LEFT_STICK_DIGITAL_UP:
            return left ? left->rawUp : -1;
        case ID::LEFT_STICK_DIGITAL_RIGHT:
            return left ? left->rawRight : -1;
        case ID::LEFT_STICK_DIGITAL_DOWN:
            return left ? left->rawDown : -1;
        case ID::LEFT_STICK_DIGITAL_LEFT:
            return left ? left->rawLeft : -1;
        case ID::RIGHT_STICK_DIGITAL_UP:
            return right ? right->rawUp : -1;
        case ID::RIGHT_STICK_DIGITAL_RIGHT:
            return right ? right->rawRight : -1;
        case ID::RIGHT_STICK_DIGITAL_DOWN:
            return right ? right->rawDown : -1;
        case ID::RIGHT_STICK_DIGITAL_LEFT:
            return right ? right->rawLeft : -1;
        default:
            return -1;
    }
}

const lang::PropertyTable& ArcGamepadMapping::properties() {
    using Mapping = ArcGamepadMapping;
    // Built on the first call and shared by all mappings afterwards. The setter is a pointer to a
    // virtual method, so writing `attachment` by name runs the model's override, which may also
    // exchange the sticks.
    static const lang::PropertyTable table =
        lang::PropertyTable()
            .field<Mapping>("supportsMotion", &Mapping::supportsMotion)
            .field<Mapping>("supportsPointer", &Mapping::supportsPointer)
            .field<Mapping>("leftStick", &Mapping::leftStick)
            .field<Mapping>("rightStick", &Mapping::rightStick)
            .property<Mapping>("attachment", &Mapping::get_attachment, &Mapping::set_attachment)
            .add("manufacturer", [](lang::ObjectBase& object) {
                // The cast is unchecked, so this getter may only be given objects that are
                // mappings.
                const auto& manufacturer = static_cast<Mapping&>(object).manufacturer;
                return manufacturer ? lang::Dynamic(static_cast<int>(*manufacturer)) : lang::Dynamic();
            });
    return table;
}

}  // namespace arc
