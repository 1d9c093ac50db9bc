#pragma once

#include <memory>

#include "arc/ArcSprite.h"

namespace arc {

/// What the sprite tests read of a sprite's internals: the frame it draws and whether its angle awaits new trig.
struct ArcSpriteTestAccess {
    static const std::shared_ptr<ArcFrame>& drawnFrame(const ArcSprite& sprite) { return sprite._frame; }
    static bool                             angleChanged(const ArcSprite& sprite) { return sprite._angleChanged; }
};

}  // namespace arc
