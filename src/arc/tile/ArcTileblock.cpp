/*
 * Paints a block of randomly chosen tiles into one sprite's own picture. A sheet is first cut into
 * frames, then the block is fitted to whole tiles, cleared, and stamped cell by cell with a random
 * frame or nothing. One helper sprite acts as the brush: the first load creates it, later loads
 * reuse it with new frames, and single-cell edits depend on it.
 */
#include "arc/tile/ArcTileblock.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcG.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/BitmapData.h"
#include "lang/Num.h"

namespace arc {

void ArcTileblock::construct(int x, int y, int width, int height) {
    ArcSprite::construct(x, y);
    makeGraphic(width, height, 0, true);
    set_active(false);
    set_immovable(true);
    set_moves(false);
}

ArcTileblock* ArcTileblock::loadTiles(const ArcGraphicSource& tileGraphic, int tileWidth, int tileHeight, int empties) {
    if (tileGraphic.isNull() || !ArcG::bitmap) return this;
    std::shared_ptr<ArcGraphic> graph =
        tileGraphic.bitmapClass() ? ArcGraphic::fromClass(tileGraphic.bitmapClass()) : ArcG::bitmap->add(tileGraphic);
    if (!graph) return this;
    // The width is settled first because the default height is limited by it: a 64 by 16 sheet
    // with no sizes given yields 16 by 16 tiles.
    if (tileWidth == 0) tileWidth = std::min(graph->height, graph->width);
    if (tileHeight == 0) tileHeight = std::min(tileWidth, graph->height);
    return loadFrames(ArcTileFrames::fromGraphic(graph, ArcPoint::get(tileWidth, tileHeight)), empties);
}

ArcTileblock* ArcTileblock::loadFrames(const std::shared_ptr<ArcFramesCollection>& tileFrames, int empties) {
    if (!tileFrames) return this;
    if (!tileSprite) tileSprite = lang::make<ArcSprite>(0, 0);
    tileSprite->set_frames(tileFrames);
    int spriteWidth = lang::num::toInt(tileSprite->get_width());
    int spriteHeight = lang::num::toInt(tileSprite->get_height());
    // Both sizes are divisors below, so an empty frame ends the load before the block is resized
    // or cleared.
    if (spriteWidth <= 0 || spriteHeight <= 0) return this;
    int  total = tileSprite->get_numFrames() + empties;
    bool resized = false;
    // The block grows to the next whole number of tiles on each axis.
    if (std::fmod(get_width(), spriteWidth) != 0) {
        // A width of 20 with 8-pixel tiles gives 2.5 + 1, cut to 3 tiles, so 24.
        set_width(spriteWidth * lang::num::toInt(get_width() / spriteWidth + 1));
        resized = true;
    }
    if (std::fmod(get_height(), spriteHeight) != 0) {
        set_height(spriteHeight * lang::num::toInt(get_height() / spriteHeight + 1));
        resized = true;
    }
    if (resized) {
        makeGraphic(lang::num::toInt(get_width()), lang::num::toInt(get_height()), 0, true);
    } else if (auto bitmap = get_pixels()) {
        bitmap->fillRect(bitmap->get_rect(), 0);
    }
    int columns = lang::num::toInt(get_width() / spriteWidth);
    int rows = lang::num::toInt(get_height() / spriteHeight);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // With 3 frames and 1 for empties, total is 4, and a draw of 0.25 or less leaves the
            // cell blank.
            if (ArcG::random->float_() * total <= empties) continue;
            tileSprite->animation->randomFrame();
            tileSprite->drawFrame();
            stamp(tileSprite.get(), column * spriteWidth, row * spriteHeight);
        }
    }
    dirty = true;
    return this;
}

// Takes x and y in tiles, not pixels; before frames are loaded there is no brush and nothing
// happens.
void ArcTileblock::setTile(int x, int y, int index) {
    if (!tileSprite) return;
    tileSprite->animation->set_frameIndex(index);
    tileSprite->drawFrame();
    stamp(tileSprite.get(), x * lang::num::toInt(tileSprite->get_width()),
          y * lang::num::toInt(tileSprite->get_height()));
    dirty = true;
}

void ArcTileblock::onDestroy() {
    tileSprite = ArcDestroyUtil::destroy(tileSprite);
    ArcSprite::onDestroy();
}

}  // namespace arc
