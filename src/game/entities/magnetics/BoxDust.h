#pragma once

#include "game/helpers/effects/TempSprite.h"

namespace game::entities::magnetics {

/// The puff of dust a big box raises when it lands: five 44 x 8 frames, played once.
class BoxDust : public helpers::effects::TempSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.magnetics.BoxDust";

    BoxDust() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0);
};

}  // namespace game::entities::magnetics
