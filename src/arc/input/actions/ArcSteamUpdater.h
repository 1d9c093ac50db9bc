#pragma once

#include "arc/input/IArcInputManager.h"
#include "lang/Object.h"

namespace arc {

/// The input manager a Steam library would poll through; without one it does nothing, and nothing registers it.
class ArcSteamUpdater : public lang::Object, public IArcInputManager {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcSteamUpdater";

    double controllerTime = 0;
    double originTime = 0;

    void onDestroy() override {}
    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
};

}  // namespace arc
