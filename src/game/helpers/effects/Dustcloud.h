#pragma once

#include <optional>
#include <string>

#include "arc/ArcSprite.h"

namespace game::helpers::effects {

/// One puff of dust: plays one of its four animations once with its bottom centre at the spawn point, then
/// kills itself. Made dead.
class Dustcloud : public arc::ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.Dustcloud";

    /// Kind 0 "default" (jump), 1 "land", `DustBox::RIGHT` "right", anything else "left".
    void spawn(double x, double y, int type = 0);
    /// Kills the cloud at the end of any animation.
    void onAnimEnd(const std::optional<std::string>& name);

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0);
};

}  // namespace game::helpers::effects
