#pragma once

#include <memory>

#include "arc/addons/transition/Transition.h"
#include "arc/addons/transition/TransitionTiles.h"

namespace arc {

/// The effect a transition substate plays, and the tile grid of a tile effect.
struct TransitionTestAccess {
    static const std::shared_ptr<TransitionEffect>& effect(const Transition& transition) { return transition._effect; }
    /// Puts another effect in the substate's hands; the caller swaps the member likewise.
    static void replaceEffect(Transition& transition, const std::shared_ptr<TransitionEffect>& effect) {
        transition._effect = effect;
    }
    static const std::shared_ptr<ArcTypedSpriteGroup<ArcTransitionSprite>>& tiles(const TransitionTiles& effect) {
        return effect._grpSprites;
    }
    static bool isCenter(const TransitionTiles& effect) { return effect._isCenter; }
};

}  // namespace arc
