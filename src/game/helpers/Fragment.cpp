#include "game/helpers/Fragment.h"

#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"

namespace game::helpers {

void Fragment::construct(double x, double y, const arc::ArcGraphicSource& graphic) {
    QuvSprite::construct(x, y, graphic);
    // A piece stays exactly where its part of the picture was, not on the half-tile grid of game sprites.
    teleport(x, y);
    depth = 1;
    _velX = arc::ArcG::random->int_(-60, 60);
    acceleration->set_y(600);
    set_active(false);
    set_visible(false);
    _timer = LIFETIME;
}

void Fragment::drop() {
    set_active(true);
    set_visible(true);
    acceleration->set_y(arc::ArcG::random->int_(100, 600));
}

void Fragment::scatter() {
    set_active(true);
    set_visible(true);
    velocity->set_x(_velX);
}

void Fragment::update(double elapsed) {
    QuvSprite::update(elapsed);
    _timer -= elapsed;
    if (_timer <= 0) destroy();
}

}  // namespace game::helpers
