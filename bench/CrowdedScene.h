/*
 * Fills a group with randomly placed sprites that share one graphic, drawing on `ArcG::bitmap` and
 * `ArcG::random`, which must be set first.
 */
#pragma once

#include <memory>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcColor.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"

/// The crowded bench scene: N moving 16 x 16 sprites on the 416 x 240 screen, and the wrap that keeps them on it.
inline std::shared_ptr<arc::ArcTypedGroup<arc::ArcSprite>> makeCrowdedScene(int count) {
    using namespace arc;
    auto graphic = ArcG::bitmap->create(16, 16, ArcColor(0xFF33AAFF));
    auto group = lang::make<ArcTypedGroup<ArcSprite>>();
    for (int i = 0; i < count; ++i) {
        // The upper bounds are 416 - 16 and 240 - 16, so each sprite starts wholly on screen.
        auto sprite = lang::make<ArcSprite>(ArcG::random->float_(0, 400), ArcG::random->float_(0, 224), graphic);
        sprite->velocity->set(ArcG::random->float_(-60, 60), ArcG::random->float_(-60, 60));
        group->add(sprite);
    }
    return group;
}

inline void wrapRoundScreen(arc::ArcSprite& sprite) {
    // The strict comparisons stop a double wrap: x = -17 becomes 416, which the next test leaves
    // alone.
    if (sprite.get_x() < -16) sprite.set_x(416);
    if (sprite.get_x() > 416) sprite.set_x(-16);
    if (sprite.get_y() < -16) sprite.set_y(240);
    if (sprite.get_y() > 240) sprite.set_y(-16);
}
