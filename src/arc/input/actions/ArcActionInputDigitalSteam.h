#pragma once

#include <memory>

#include "arc/input/actions/ArcActionInputDigital.h"

namespace arc {

class ArcInput;

/// A Steam digital action (input ID: its handle) on a controller (device ID: a handle, -2 the first active one).
/// Without a Steam library it is released from its first update on.
class ArcActionInputDigitalSteam : public ArcActionInputDigital {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputDigitalSteam";

    ArcActionInputDigitalSteam() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int actionHandle, int triggerState, int controllerHandle = ArcInputDeviceID::FIRST_ACTIVE);

public:
    std::shared_ptr<ArcInput> steamInput;

    void update() override;
    bool check(ArcAction& action) override;
    /// Whether the action is active and down on the controller (-2: the first active one).
    bool getSteamControllerData(int controllerHandle) const;
};

}  // namespace arc
