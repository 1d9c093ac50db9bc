#pragma once

#include <memory>

#include "arc/effects/particles/ArcParticle.h"
#include "arc/effects/particles/ArcTypedEmitter.h"

namespace game::entities::virtual_ {
class QuvSprite;
}

namespace game::helpers::effects {

/// A robot's defeat burst: six white 4 x 4 squares that leave a point at 300 pixels per second in all directions
/// and live 0.1 to 0.2 s.
class ExEmitter : public arc::ArcTypedEmitter<arc::ArcParticle> {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.ExEmitter";

    void init();
    /// The burst leaves on the emitter's next update.
    void detonate();
    void detonateAtPosition(double x, double y);
    /// At the integer centre of the target's hitbox, fixed when fired.
    void detonateObject(const game::entities::virtual_::QuvSprite& target);

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, int size = 0);
};

}  // namespace game::helpers::effects
