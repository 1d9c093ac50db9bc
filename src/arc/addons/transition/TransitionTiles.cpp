/*
 * Lays a grid of tile sprites over the settings' region, each with a delay that depends on its row
 * and column, then starts them together and watches for the last to arrive. An update advances the
 * tiles before it checks them, so a tile that arrives is noticed in the same update. Only a start
 * arms this check; setting a status alone reports no finish.
 */
#include "arc/addons/transition/TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcG.h"
#include "arc/addons/transition/TransitionData.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "lang/Num.h"

namespace arc {

namespace {

constexpr int DEFAULT_TILE_SIZE = 32;
constexpr int DEFAULT_FRAME_RATE = 40;

/// A tile side of at least one pixel; an absent, NaN, zero or negative side takes the tile's default, which would
/// otherwise divide the region by nothing or step the grid backwards for ever.
double tileSide(const std::optional<double>& side) {
    return side && *side >= 1 ? *side : DEFAULT_TILE_SIZE;
}

// A NaN component would otherwise turn the tile delays into NaN.
double orZero(double value) {
    return std::isnan(value) ? 0 : value;
}

}  // namespace

void TransitionTiles::construct(const std::shared_ptr<TransitionData>& data) {
    _isCenter = false;
    TransitionEffect::construct(data);
    _grpSprites = lang::make<ArcTypedSpriteGroup<ArcTransitionSprite>>(0, 0);
    // Stored in the settings and not in a local, so the reference below stays valid and a later
    // effect on the same settings finds the record. `data` must not be null here.
    if (!data->tileData) data->tileData = TileData{nullptr, DEFAULT_TILE_SIZE, DEFAULT_TILE_SIZE, std::nullopt};
    const TileData& tile = *data->tileData;
    const double    tileWidth = tileSide(tile.width);
    const double    tileHeight = tileSide(tile.height);
    const double    regionX = data->region ? data->region->x : 0;
    const double    regionY = data->region ? data->region->y : 0;
    const double    regionWidth = data->region ? data->region->width : ArcG::width;
    const double    regionHeight = data->region ? data->region->height : ArcG::height;
    const double    dx = data->direction ? orZero(data->direction->get_x()) : 0;
    const double    dy = data->direction ? orZero(data->direction->get_y()) : 0;

    // Rounded up, so a partly covered column or row still gets its tile: 650 / 32 gives 21
    // columns, the last one overhanging.
    const int    tilesX = lang::num::toInt(std::ceil(regionWidth / tileWidth));
    const int    tilesY = lang::num::toInt(std::ceil(regionHeight / tileHeight));
    // One step of delay per tile of the longer side. A 640 x 480 region with 32-pixel tiles has 20
    // x 15 tiles, so 1 s gives 0.05 s; with direction (1, 1) the last tile waits (19 + 14) * 0.05
    // = 1.65 s, longer than the duration. Direction (0, 0) makes all delays 0.
    const double spacing = data->duration / std::max(tilesX, tilesY);
    const double delayX = std::abs(dx) * spacing;
    const double delayY = std::abs(dy) * spacing;
    int          stepX = lang::num::toInt(tileWidth);
    int          stepY = lang::num::toInt(tileHeight);
    int          x0 = lang::num::toInt(regionX);
    int          y0 = lang::num::toInt(regionY);
    // A negative direction lays the grid from the far edge, so the first tiles, with the shortest
    // delays, are there: for width 640 and step -32 column 0 is at 608 and column 19 at 0.
    if (dx < 0) {
        stepX = -stepX;
        x0 += lang::num::toInt(regionWidth + stepX);
    }
    if (dy < 0) {
        stepY = -stepY;
        y0 += lang::num::toInt(regionHeight + stepY);
    }
    const int frameRate = tile.frameRate ? lang::num::toInt(*tile.frameRate) : DEFAULT_FRAME_RATE;
    for (int r = 0; r < tilesY; ++r) {
        double delay = r * delayY;
        for (int c = 0; c < tilesX; ++c) {
            auto sprite =
                lang::make<ArcTransitionSprite>(x0 + c * stepX, y0 + r * stepY, delay, tile.asset,
                                                lang::num::toInt(tileWidth), lang::num::toInt(tileHeight), frameRate);
            sprite->set_color(data->color);
            sprite->scrollFactor->set(0, 0);
            _grpSprites->add(sprite);
            delay += delayX;
        }
    }
    add(_grpSprites);
    _isCenter = dx == 0 && dy == 0;
}

void TransitionTiles::setStatus(int status) {
    TransitionEffect::setStatus(status);
    _grpSprites->group->forEach([status](ArcTransitionSprite& tile) { tile.setStatus(status); });
}

void TransitionTiles::start(int status) {
    TransitionEffect::start(status);
    _grpSprites->group->forEach([status](ArcTransitionSprite& tile) { tile.start(status); });
}

void TransitionTiles::update(double elapsed) {
    TransitionEffect::update(elapsed);
    if (!isStarted() || !_grpSprites) return;
    // Starts out true, so a grid without tiles finishes on the first update after a start.
    bool complete = true;
    _grpSprites->group->forEach([this, &complete](ArcTransitionSprite& tile) {
        if (complete && tile.status != TransitionStatus::NONE && tile.status != get_endStatus()) complete = false;
    });
    if (!complete) return;
    // Disarms the check before the timer is set; otherwise each update until the finish would
    // schedule another one.
    markEnded();
    delayThenFinish();
}

// `update` tolerates the missing grid, but `setStatus` and `start` need it.
void TransitionTiles::onDestroy() {
    TransitionEffect::onDestroy();
    _grpSprites = nullptr;
}

}  // namespace arc
