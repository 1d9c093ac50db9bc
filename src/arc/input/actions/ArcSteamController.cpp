/*
 * Answers for a controller layer without controllers: the data queries ignore their handles and
 * return nothing or an idle state.
 */
#include "arc/input/actions/ArcSteamController.h"

#include "arc/input/actions/ArcSteamControllerMetadata.h"
#include "arc/input/actions/DigitalActionData.h"

namespace arc {

void ArcSteamController::staticInit() {
    CONTROLLER_CONNECT_POLL_TIME = 0.25;
    ORIGIN_DATA_POLL_TIME = 1.0;
    controllers.reset();
    onControllerConnect = nullptr;
    onOriginUpdate = nullptr;
}

void ArcSteamController::init() {
    // Replaces a list left by an earlier call, so the optional holds an empty list afterwards.
    controllers.emplace();
}

std::shared_ptr<void> ArcSteamController::getAnalogActionData(int /*controllerHandle*/, int /*analogActionHandle*/,
                                                              const std::shared_ptr<void>& /*data*/) {
    return nullptr;
}

std::shared_ptr<DigitalActionData> ArcSteamController::getDigitalActionData(int /*controllerHandle*/,
                                                                            int /*digitalActionHandle*/) {
    // Not null, unlike the analog answer, so a caller can read the fields directly.
    return std::make_shared<DigitalActionData>(false, false);
}

}  // namespace arc
