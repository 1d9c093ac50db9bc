/*
 * Polls a Steam digital action into a private press state, which `check` compares with the
 * trigger. The state moves only in `update`, so a check made before it sees the previous
 * evaluation.
 */
#include "arc/input/actions/ArcActionInputDigitalSteam.h"

#include "arc/input/ArcInput.h"
#include "arc/input/actions/ArcSteamController.h"
#include "arc/input/actions/DigitalActionData.h"

namespace arc {

void ArcActionInputDigitalSteam::construct(int actionHandle, int triggerState, int controllerHandle) {
    ArcActionInputDigital::construct(ArcInputDevice::STEAM_CONTROLLER, actionHandle, triggerState, controllerHandle);
    steamInput = lang::make<ArcInput>(0);
}

void ArcActionInputDigitalSteam::update() {
    if (getSteamControllerData(deviceID)) {
        steamInput->press();
    } else {
        steamInput->release();
    }
}

bool ArcActionInputDigitalSteam::check(ArcAction& /*action*/) {
    return compareState(trigger, steamInput->current);
}

bool ArcActionInputDigitalSteam::getSteamControllerData(int controllerHandle) const {
    // Resolved at each poll, so a binding to -2 follows whichever controller is first active then.
    if (controllerHandle == ArcInputDeviceID::FIRST_ACTIVE)
        controllerHandle = ArcSteamController::getFirstActiveHandle();
    auto data = ArcSteamController::getDigitalActionData(controllerHandle, inputID);
    // An inactive action counts as up, whatever its state says.
    return data->bActive && data->bState;
}

}  // namespace arc
