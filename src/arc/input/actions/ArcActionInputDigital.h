#pragma once

#include "arc/input/actions/ArcActionInput.h"

namespace arc {

/// The base of the on/off inputs: an input of type DIGITAL.
class ArcActionInputDigital : public ArcActionInput {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputDigital";

    ArcActionInputDigital() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(ArcInputDevice inputDevice, int input, int triggerState,
                   int deviceNumber = ArcInputDeviceID::FIRST_ACTIVE) {
        ArcActionInput::construct(ArcInputType::DIGITAL, inputDevice, input, triggerState, deviceNumber);
    }
};

}  // namespace arc
