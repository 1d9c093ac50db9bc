#pragma once

#include "arc/ArcSprite.h"

namespace game {

/// The ending's 16 x 16 ship: "default" and "panic" at 10 frames a second, rising at a constant speed.
class Ship : public arc::ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "Ship";

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, double velocityY = -8);
};

}  // namespace game
