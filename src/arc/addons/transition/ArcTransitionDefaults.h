#pragma once

#include <memory>

#include "arc/ArcBasic.h"

namespace arc {

class TransitionData;

/// Holds the in- and out-settings that transitionable states built without their own take. It sits in the engine's
/// plugin list, added with the first setting, so the settings live as long as the game and go with it; it neither
/// updates nor draws anything.
class ArcTransitionDefaults : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.ArcTransitionDefaults";

    /// The one in the plugin list; null without a plugin list or before the first setting.
    static std::shared_ptr<ArcTransitionDefaults> find();
    /// The one in the plugin list, added now when there is none; null without a plugin list.
    static std::shared_ptr<ArcTransitionDefaults> findOrAdd();

    /// Lets go of the settings; it never destroys them, as they may be shared.
    void onDestroy() override;

    std::shared_ptr<TransitionData> transIn;
    std::shared_ptr<TransitionData> transOut;
};

}  // namespace arc
