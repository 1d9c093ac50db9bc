/*
 * Cuts the ship's sheet into 16 x 16 frames, two per animation, so a cycle takes 0.2 seconds; a
 * negative `velocityY` moves it up.
 */
#include "game/Ship.h"

#include <string>

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"

namespace game {

void Ship::construct(double x, double y, double velocityY) {
    ArcSprite::construct(x, y);
    loadGraphic(std::string("assets/images/ship.png"), true, 16, 16);
    animation->add("default", {0, 1}, 10, true);
    animation->add("panic", {2, 3}, 10, true);
    animation->play("default");
    velocity->set_y(velocityY);
}

}  // namespace game
