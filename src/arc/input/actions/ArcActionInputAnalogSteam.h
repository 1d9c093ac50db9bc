#pragma once

#include "arc/input/actions/ArcActionInputAnalog.h"

namespace arc {

/// A Steam analog action (input ID: its handle) on a controller (device ID: a handle, -1 all). Without a Steam
/// library it keeps its start state: values 0, neither axis moving.
class ArcActionInputAnalogSteam : public ArcActionInputAnalog {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputAnalogSteam";

    ArcActionInputAnalogSteam() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int actionHandle, int triggerState, int whichAxes = 3,
                   int controllerHandle = ArcInputDeviceID::ALL) {
        ArcActionInputAnalog::construct(ArcInputDevice::STEAM_CONTROLLER, actionHandle, triggerState, whichAxes,
                                        controllerHandle);
    }

public:
    void update() override {}
};

}  // namespace arc
