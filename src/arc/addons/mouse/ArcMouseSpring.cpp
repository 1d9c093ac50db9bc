/*
 * Pulls a sprite toward the mouse with a velocity carried from one update to the next; reset
 * zeroes that motion.
 */
#include "arc/addons/mouse/ArcMouseSpring.h"

#include "arc/ArcG.h"
#include "arc/addons/mouse/ArcExtendedSprite.h"
#include "arc/input/mouse/ArcMouse.h"

namespace arc {

void ArcMouseSpring::construct(ArcExtendedSprite* sprite, bool retainVelocity, double tension, double friction,
                               double gravity) {
    reset();
    if (sprite) this->sprite = sprite->self<ArcExtendedSprite>();
    _retainVelocity = retainVelocity;
    this->tension = tension;
    this->friction = friction;
    this->gravity = gravity;
}

void ArcMouseSpring::update() {
    const auto sprite = this->sprite.lock();
    if (!sprite) return;
    _dx = double(ArcG::mouse->x) - sprite->get_springX();
    _dy = double(ArcG::mouse->y) - sprite->get_springY();
    _ax = _dx * tension;
    _ay = _dy * tension;
    _vx += _ax;
    _vy += _ay;
    // Gravity joins before friction, so it is damped too. With tension 0.1, friction 0.95, no
    // gravity and a distance of 100, a step from rest builds velocity 10, damps it to 9.5 and
    // moves the sprite by that.
    _vy += gravity;
    _vx *= friction;
    _vy *= friction;
    sprite->set_x(sprite->get_x() + _vx);
    sprite->set_y(sprite->get_y() + _vy);
}

void ArcMouseSpring::reset() {
    _vx = _vy = _dx = _dy = _ax = _ay = 0;
}

}  // namespace arc
