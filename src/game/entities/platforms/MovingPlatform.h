#pragma once

#include "game/entities/virtual/PathMover.h"

namespace game::entities::platforms {

/// A one-way platform (solid from above only) riding its points from the moment it is made: a 16 x 8 purple bar.
class MovingPlatform : public virtual_::PathMover {
public:
    static constexpr const char* CLASS_NAME = "entities.platforms.MovingPlatform";

    MovingPlatform() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, const Points& points = {}, double speedFactor = 2);
};

}  // namespace game::entities::platforms
