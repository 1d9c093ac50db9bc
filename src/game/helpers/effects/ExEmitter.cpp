/*
 * Sets up a particle emitter once and fires it on demand; the detonate methods chain from object
 * to position to the plain burst.
 */
#include "game/helpers/effects/ExEmitter.h"

#include "game/entities/virtual/QuvSprite.h"

namespace game::helpers::effects {

void ExEmitter::construct(double x, double y, int size) {
    ArcTypedEmitter::construct(x, y, size);
    init();
}

void ExEmitter::init() {
    makeParticles(4, 4, 0xFFFFFFFF, 6);
    speed.set(300, 300, 300, 300);
    lifespan.set(0.1, 0.2);
}

void ExEmitter::detonate() {
    start(true);
}

void ExEmitter::detonateAtPosition(double x_, double y_) {
    // The position is set before the start so that the burst leaves from the new point.
    x = x_;
    y = y_;
    detonate();
}

void ExEmitter::detonateObject(const game::entities::virtual_::QuvSprite& target) {
    detonateAtPosition(target.get_centerX(), target.get_centerY());
}

}  // namespace game::helpers::effects
