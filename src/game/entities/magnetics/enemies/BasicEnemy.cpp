/*
 * Sets up the walking robot's sheet, its four animations and a body that depends on its posture,
 * on top of GroundEnemy's behaviour.
 */
#include "game/entities/magnetics/enemies/BasicEnemy.h"

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"

namespace game::entities::magnetics::enemies {

void BasicEnemy::construct(arc::ArcGroup* state, double x, double y) {
    GroundEnemy::construct(state, x, y);
    set__stunPosture(true);
    loadGraphic("assets/images/enemy.png", true, 16, 16);
    addAnimations({{"move", {0, 1, 2}, 15, true},
                   {"spin", {3, 4, 5, 6, 7, 8}, 15, true},
                   {"stun", {9, 10}, 15, false},
                   {"recover", {10, 9}, 15, false}});
    animation->play("move");
    setHitbox(0);
    setFixedValues();
}

void BasicEnemy::setHitbox(int mode) {
    if (mode == 1) {
        setSize(16, 12);
        // Both postures end at 4 + 12 = 16, the frame's bottom, so a change of width leaves the
        // feet in place.
        offset->set(0, 4);
    } else {
        setSize(12, 12);
        offset->set(2, 4);
    }
    // Widening from 12 to 16 pixels can push a side into a wall.
    pushOutOfWalls();
}

}  // namespace game::entities::magnetics::enemies
