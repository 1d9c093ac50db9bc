/*
 * Gives the bullet a looping four-frame picture and a body smaller than that picture.
 */
#include "game/entities/MagnetBullet.h"

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"

namespace game::entities {

void MagnetBullet::construct(double /*x*/, double /*y*/, virtual_::Gun* gun) {
    charge = 0;
    Bullet::construct(0, 0, gun);
    loadGraphic(IMAGE, true, 16, 8);
    animation->add("default", {0, 1, 2, 3}, 10, true);
    animation->play("default");
    // Centres the body in the 16 x 8 frame, leaving 2 pixels on each side.
    setSize(12, 4);
    offset->set(2, 2);
}

}  // namespace game::entities
