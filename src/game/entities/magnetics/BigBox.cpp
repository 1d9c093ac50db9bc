/*
 * Runs a box that slides when pulled and drops into gaps. A pull reaches affect, which sets the
 * speed and the danger flag; update then looks each frame for a reason to stop, in the order hole,
 * low speed, vertical wrap and range end, and calls Magnetic::update last. All these stops go
 * through stopMoving, which also informs the listeners of sigStopped. isInAir carries a fall from
 * frame to frame, so landOnGround runs once, when ground is found again.
 */
#include "game/entities/magnetics/BigBox.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "game/Reg.h"
#include "game/entities/magnetics/BoxDust.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/effects/TempSpriteSpawner.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "lang/CallOut.h"
#include "lang/Class.h"
#include "lang/Num.h"

namespace game::entities::magnetics {

void BigBox::construct(double x, double y, std::optional<Range> bounds) {
    Magnetic::construct(x, y);
    depth = -100;
    set_wraps(true);
    loadGraphic("assets/images/bigbox.png");
    setFixedValues();
    collidesWithPlayer = true;
    collidesWithWorld = true;
    set_immovable(true);
    allowDropthrough = false;
    drag->set_x(DRAG);
    acceleration->set_y(300);
    _bounds = bounds.value_or(Range(0, arc::ArcG::width));
    double bottom = get_y() + get_height();
    auto   left = marker(_bounds.min, bottom, false);
    auto   right = marker(_bounds.max, bottom, true);
    // The markers are shown only for a range narrower than the screen, but their width is taken
    // off the range below in either case.
    if (_bounds.max - _bounds.min < arc::ArcG::width) {
        subSprites.push_back(left);
        subSprites.push_back(right);
    }
    _bounds.set(_bounds.min + lang::num::toInt(left->get_width()), _bounds.max - lang::num::toInt(right->get_width()));
    // A range the box does not fit into would throw it from one end to the other every frame.
    if (_bounds.max - _bounds.min < fixWidth) {
        // Makes the least and the greatest x the same: a 32-pixel box at x 50 gets the range 50 to
        // 82, and 82 - 32 is 50 again.
        int at = lang::num::toInt(get_x());
        _bounds.set(at, at + fixWidth);
    }
    _duster = lang::make<helpers::effects::TempSpriteSpawner>(lang::Class::of<BoxDust>(), 2);
    for (const auto& dust : *_duster->members) subSprites.push_back(std::dynamic_pointer_cast<arc::ArcSprite>(dust));
}

std::shared_ptr<virtual_::QuvSprite> BigBox::marker(double x, double bottom, bool right) {
    auto made = lang::make<QuvSprite>(x, bottom, "assets/images/bound.png");
    // Constructed sprites snap to the half-tile grid; the marker stands exactly at the range's end.
    made->setPosition(right ? x - made->get_width() : x, bottom - made->get_height());
    made->depth = right ? 0 : 1;
    made->set_flipX(right);
    return made;
}

void BigBox::onDestroy() {
    if (_duster) _duster->destroy();
    _duster = nullptr;
    Magnetic::onDestroy();
}

void BigBox::affect(double speed) {
    // A listener of the pull may destroy this box or make its owner drop it.
    lang::CallOut guard(*this);
    Magnetic::affect(speed);
    if (guard.destroyed()) return;
    velocity->set_x(speed);
    isDangerous = true;
}

void BigBox::update(double elapsed) {
    checkForHole();
    // A resting box is below the limit too, so it stops again every frame and the listeners of
    // sigStopped are called each time.
    if (std::abs(velocity->get_x()) < MIN_SPEED) stopMoving();
    screenWrap(true, true, true, true);
    if (get_x() < _bounds.min) {
        stopMoving();
        set_x(_bounds.min);
    } else if (get_x() + get_width() > _bounds.max) {
        stopMoving();
        set_x(_bounds.max - get_width());
    }
    Magnetic::update(elapsed);
}

bool BigBox::screenWrap(bool left, bool right, bool top, bool bottom) {
    (void)left, (void)right;
    if (!get__doWrap()) return false;
    if (fixWidth == 0) setFixedValues();
    if (top && get_y() + frameHeight <= 0) {
        set_y(arc::ArcG::height);
    } else if (bottom && get_y() >= arc::ArcG::height) {
        teleport(get_x(), -frameHeight);
    } else {
        return false;
    }
    const auto& grid = Reg::collisionArray;
    if (!grid) return true;
    int    column = get_tileCoords().x;
    double foot = get_y() + fixHeight;
    // The right foot corner is tested first and the left one only if that is free, so one call
    // shifts the box sideways at most once.
    if (grid->isPointInSolid(get_x() + fixWidth, foot)) {
        set_x(column * Reg::TILE_WIDTH - fixWidth);
    } else if (grid->isPointInSolid(get_x(), foot)) {
        set_x(column * Reg::TILE_WIDTH);
    }
    return true;
}

void BigBox::checkForHole() {
    const auto& grid = Reg::collisionArray;
    if (!grid) return;
    double probeY = get_y() + fixHeight + 2;
    // The probes sit 1 pixel inside the box, so a tile it merely touches does not hold it up: at x
    // 64 and 32 wide they are 65 and 95, while 96 would already be the next 16-pixel tile.
    if (grid->isPointInEmpty(get_x() + 1, probeY) && grid->isPointInEmpty(get_x() + fixWidth - 1, probeY)) {
        // Repeated on every frame over the gap, so a pull received in mid-fall is cancelled at the
        // next update.
        stopMoving();
        snapLeftEdgeToGrid();
        isInAir = true;
    } else if (isInAir) {
        landOnGround();
    }
}

void BigBox::landOnGround() {
    isInAir = false;
    _duster->spawn(get_x() + 16, get_y() + 28);
    if (Reg::soundBank) Reg::soundBank->playSound("boxdrop");
    if (arc::ArcG::camera) arc::ArcG::camera->shake(0.01, 0.1);
}

void BigBox::stopMoving() {
    velocity->set_x(0);
    // A listener may destroy this box or make its owner drop it.
    lang::CallOut guard(*this);
    // Listeners find the speed already 0 but isDangerous still as it was; it is cleared after they
    // return.
    sigStopped->dispatch(self<Magnetic>());
    if (!guard.destroyed()) isDangerous = false;
}

}  // namespace game::entities::magnetics
