/*
 * Adapts GroundEnemy to a slow robot that shrugs off weak pulls, by changing its tuning values and
 * filtering affect.
 */
#include "game/entities/magnetics/enemies/HeavyEnemy.h"

#include <cmath>

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/Reg.h"
#include "lang/Num.h"

namespace game::entities::magnetics::enemies {

void HeavyEnemy::construct(arc::ArcGroup* state, double x, double y) {
    GroundEnemy::construct(state, x, y);
    set__stunPosture(true);
    patrolSpeed = 20;
    slowdownStep = 3;
    // Rounds towards minus infinity, so the sign matters for odd values: 75 becomes 37, but -75
    // becomes -38.
    defeatForce.x = lang::num::floorInt(defeatForce.x * 0.5);
    defeatForce.y = lang::num::floorInt(defeatForce.y * 0.5);
    loadGraphic("assets/images/heavyenemy.png", true, 18, 22);
    addAnimations({{"move", {0, 1}, 4, true},
                   {"spin", {2}, 15, true},
                   {"stun", {3, 4}, 15, false},
                   {"recover", {4, 3}, 15, false}});
    animation->play("move");
    setHitbox(0);
    setFixedValues();
    // Comes after setHitbox because it uses the final height.
    set_y(get_y() + Reg::TILE_HEIGHT - get_height());
}

void HeavyEnemy::affect(double speed) {
    // Exactly 160 is still ignored, while 161 slides at 80.5; 0 has to pass, since it stuns
    // without moving.
    if (std::abs(speed) > MIN_PULL || speed == 0) GroundEnemy::affect(speed * 0.5);
}

void HeavyEnemy::setHitbox(int mode) {
    (void)mode;
    setSize(18, 22);
    offset->set(0, 0);
    pushOutOfWalls();
}

}  // namespace game::entities::magnetics::enemies
