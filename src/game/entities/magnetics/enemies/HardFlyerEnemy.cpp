#include "game/entities/magnetics/enemies/HardFlyerEnemy.h"

#include "arc/math/ArcPoint.h"

namespace game::entities::magnetics::enemies {

void HardFlyerEnemy::construct(arc::ArcGroup* state, double x, double y) {
    FlyerEnemy::construct(state, x, y);
    acceleration->set_y(0);
    // The new frames drop the flyer's animations, so every later request to play one changes nothing.
    makeGraphic(16, 16, 0xFFFF0000);
    setFixedValues();
    setupStars();
    passesThroughOneway = true;
}

void HardFlyerEnemy::onAffectedEnter(arc::ArcFSM& fsm) {
    FlyerEnemy::onAffectedEnter(fsm);
    passesThroughOneway = false;
}

void HardFlyerEnemy::onStunExit() {
    FlyerEnemy::onStunExit();
    passesThroughOneway = true;
}

}  // namespace game::entities::magnetics::enemies
