#pragma once

#include "game/entities/virtual/QuvSprite.h"

namespace game::helpers::effects {

/// One, two or three stars spinning over a stunned robot; the robot places them, counts them down and kills
/// them. Made dead.
class DizzyStars : public game::entities::virtual_::QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.DizzyStars";

    /// Three stars at (x, y), revived.
    void reset(double x, double y) override;
    /// 1, 2 or 3 stars; any other count changes nothing. The animation already showing goes on spinning.
    void showStars(int count = 3);
    void show1();
    void show2();
    void show3();

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0);
};

}  // namespace game::helpers::effects
