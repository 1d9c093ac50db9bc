#pragma once

#include "game/helpers/effects/TempSprite.h"

namespace game::helpers::effects {

/// A 16 x 16 explosion of four frames (0.25 s) that plays "explosion" each time it is activated.
class Explosion : public TempSprite {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.Explosion";

    void activate(double x, double y) override;

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0);
};

}  // namespace game::helpers::effects
