#pragma once

#include <memory>
#include <string>

#include "arc/input/actions/ArcActionInputDigital.h"

namespace arc {

class ArcInput;

/// One logical gamepad input (ArcGamepadInputID; ANY -2, NONE -1) on one gamepad, the first active one (-2) or all
/// of them (-1). The id is translated through the mapping of the gamepad read at every evaluation, so one binding
/// follows the same control on every model. It keeps a press state of its own, moved by one press or release per
/// evaluation of its action.
class ArcActionInputDigitalGamepad : public ArcActionInputDigital {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputDigitalGamepad";

    ArcActionInputDigitalGamepad() = default;

protected:
    friend struct lang::MakeAccess;
    /// `gamepadID`: 0 and up the gamepad at that position of the manager's arrival list.
    void construct(int gamepadInputID, int triggerState, int gamepadID = ArcInputDeviceID::FIRST_ACTIVE);

public:
    /// The private press state; its ID is the input ID. Released at construction.
    std::shared_ptr<ArcInput> input;

    void update() override;
    bool check(ArcAction& action) override;
    /// "ArcActionInputDigitalGamepad{inputID:0,trigger:2,deviceID:-2,device:GAMEPAD,type:DIGITAL}"
    std::string toString() const;

private:
    void pressIf(bool down);
};

}  // namespace arc
