#pragma once

#include <memory>
#include <optional>

#include "arc/input/gamepad/ArcGamepadAttachment.h"
#include "arc/input/gamepad/mappings/Manufacturer.h"
#include "lang/Object.h"

namespace arc {

class ArcGamepadAnalogStick;

/// The translation of one controller model between logical inputs (ArcGamepadInputID) and the raw indices of its
/// controls, with the model's two stick descriptors. This base answers neutrally: no input, no control, no flip.
/// Every answer is a table lookup; nothing is reported as an error.
class ArcGamepadMapping : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.ArcGamepadMapping";

    ArcGamepadMapping() = default;

protected:
    friend struct lang::MakeAccess;
    /// Stores the attachment through `set_attachment` when one is given, then runs `initValues`.
    void construct(std::optional<ArcGamepadAttachment> attachment = std::nullopt);

public:
    ~ArcGamepadMapping() override = default;

    /// The model delivers tilt values; the motion list reads values only when true.
    bool supportsMotion = false;
    /// The model delivers pointer values; the pointer list reads values only when true.
    bool supportsPointer = false;
    /// Shared with every mapping of the model (the raw-index class owns them); null where the model has no such stick.
    std::shared_ptr<ArcGamepadAnalogStick> leftStick;
    std::shared_ptr<ArcGamepadAnalogStick> rightStick;
    std::optional<Manufacturer>            manufacturer;

    /// Fills the sticks and capability flags of the model.
    virtual void initValues() {}
    /// The logical input a raw index serves; -1 (NONE) for none.
    virtual int getID(int rawID) const;
    /// The raw index serving a logical input; -1 where the model has no such control.
    virtual int getRawID(int inputID) const;
    /// Whether the gamepad must negate this axis's value.
    virtual bool isAxisFlipped(int axisID) const;
    /// Whether the axis carries tilt.
    virtual bool                 isAxisForMotion(int axisID) const;
    ArcGamepadAttachment         get_attachment() const { return attachment_; }
    virtual ArcGamepadAttachment set_attachment(ArcGamepadAttachment attachment);
    /// `leftStick` for LEFT_ANALOG_STICK, `rightStick` for RIGHT_ANALOG_STICK, null for anything else.
    std::shared_ptr<ArcGamepadAnalogStick> getAnalogStick(int inputID) const;

    // by-name access
    /// The six fields in declaration order; the sticks are read-only, `attachment` is written through its setter,
    /// enumerations read as their index and `manufacturer` as null while unset.
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

protected:
    /// The stick-direction input whose pseudo-button is `rawID` on this mapping's own sticks (up, down, left, right
    /// of the left stick, then of the right one); -1 for none.
    int stickDirectionID(int rawID) const;
    /// The pseudo-button of a stick-direction input on the given sticks (either may be null); -1 for any other input.
    static int stickDirectionRawID(int inputID, const ArcGamepadAnalogStick* left, const ArcGamepadAnalogStick* right);

private:
    ArcGamepadAttachment attachment_ = ArcGamepadAttachment::NONE;
};

}  // namespace arc
