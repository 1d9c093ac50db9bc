/*
 * Builds a two-frame strip of tiled spikes as wide as the art allows and sets it on the floor of
 * its tile.
 */
#include "game/entities/hazards/Spikes.h"

#include <algorithm>

#include "arc/animation/ArcAnimationController.h"
#include "game/Reg.h"
#include "game/helpers/QUV.h"
#include "lang/Num.h"

namespace game::entities::hazards {

void Spikes::construct(double x, double y, int width) {
    QuvSprite::construct(x, y);
    set_immovable(true);
    collidesWithPlayer = true;
    collidesWithWorld = false;
    allowDropthrough = false;
    int  strip = shownWidth(width);
    auto bitmap = helpers::QUV::createAnimatedTiledGraphicWithEndpoints("assets/images/spikes.png", strip, STRIP_HEIGHT,
                                                                        PIECE_WIDTH, 2);
    loadGraphic(bitmap, true, strip, STRIP_HEIGHT);
    animation->add("flash", {0, 1}, 30);
    animation->play("flash");
    // Needs the height that loadGraphic has just set: a 12-pixel strip in a 16-pixel tile moves
    // down by 4.
    set_y(get_y() + (Reg::TILE_HEIGHT - get_height()));
}

int Spikes::shownWidth(int width) {
    // A width of 40 is 2.5 pieces, rounded to 3, so 48 pixels; a width of 10 rounds to 1 and is
    // raised to 2, so 32.
    int pieces = lang::num::roundInt(double(width) / PIECE_WIDTH);
    return std::max(pieces, 2) * PIECE_WIDTH;
}

}  // namespace game::entities::hazards
