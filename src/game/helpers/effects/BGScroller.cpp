/*
 * Builds a group of identical sprites and slides them along one axis. construct makes the copies
 * and initTiles lays them out by index; from then on update picks the axis and scrollAlong moves
 * and wraps each copy. The velocity is read afresh on every update, so changing it takes effect at
 * once.
 */
#include "game/helpers/effects/BGScroller.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "lang/Error.h"
#include "lang/Num.h"

namespace game::helpers::effects {

void BGScroller::construct(const std::string& asset, Type type, double velX, double velY) {
    velocity = arc::ArcPoint::get(0, 0);
    _numTiles = 0;
    ArcTypedGroup::construct(0);
    // The asset name must be stored before the first makeCopy, which reads it.
    _asset = asset;
    _type = type;
    velocity->set(velX, velY);
    auto first = makeCopy();
    int  height = lang::num::floorInt(first->get_height());
    // A copy height of 0 would make the copy count infinite.
    if (height < 1) throw lang::Error(EMPTY_IMAGE);
    add(first);
    // With a game height of 480 and an image 200 high this gives 3, so the group holds 4 copies
    // with the first one.
    _numTiles = lang::num::ceilInt(static_cast<double>(arc::ArcG::height) / height);
    for (int i = 0; i < _numTiles; ++i) add(makeCopy());
    initTiles();
}

std::shared_ptr<arc::ArcSprite> BGScroller::makeCopy() const {
    auto copy = lang::make<arc::ArcSprite>(0, 0, _asset);
    copy->scrollFactor->set(0, 0);
    return copy;
}

void BGScroller::onDestroy() {
    // Clearing the pointer after the put keeps a second destroy from returning the same point to
    // the pool twice.
    if (velocity) velocity->put();
    velocity = nullptr;
    ArcTypedGroup::onDestroy();
}

void BGScroller::initTiles() {
    int  k = 0;
    bool horizontal = _type == Type::HORIZONTAL;
    forEach([&](arc::ArcSprite& copy) {
        // Copies 200 high land at 0, 200, 400 and so on.
        setAlong(copy, horizontal, k * (horizontal ? copy.get_width() : copy.get_height()));
        ++k;
    });
}

void BGScroller::update(double elapsed) {
    if (_type == Type::HORIZONTAL) {
        updateH(elapsed);
    } else {
        updateV(elapsed);
    }
}

void BGScroller::updateH(double elapsed) {
    scrollAlong(true, elapsed);
}

void BGScroller::updateV(double elapsed) {
    scrollAlong(false, elapsed);
}

void BGScroller::scrollAlong(bool horizontal, double elapsed) {
    double speed = horizontal ? velocity->get_x() : velocity->get_y();
    double screen = horizontal ? arc::ArcG::width : arc::ArcG::height;
    forEach([&](arc::ArcSprite& copy) {
        double size = horizontal ? copy.get_width() : copy.get_height();
        double position = (horizontal ? copy.get_x() : copy.get_y()) + speed * elapsed;
        if (speed > 0) {
            // With a screen of 480 and a size of 200, a copy that reaches 483 goes to -200, just
            // outside the opposite edge.
            if (position >= screen) position = -size;
        } else if (position <= -size) {
            position = screen;
        }
        setAlong(copy, horizontal, position);
    });
}

void BGScroller::setAlong(arc::ArcSprite& copy, bool horizontal, double position) {
    if (horizontal) {
        copy.set_x(position);
    } else {
        copy.set_y(position);
    }
}

}  // namespace game::helpers::effects
