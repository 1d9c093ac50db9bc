#pragma once

#include <optional>
#include <string>

#include "arc/ArcSprite.h"

namespace game::helpers::effects {

/// A column of light 480 pixels high standing on a point: three frames in 0.2 s at 80 % opacity that fade by 0.2
/// every update, then the beam kills itself.
class Beam : public arc::ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.Beam";

    /// Horizontal centre at x, bottom at y.
    void reset(double x, double y) override;
    /// Motion and animation, then 0.2 less opacity.
    void update(double elapsed) override;
    void onFinish(const std::optional<std::string>& name);

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0);
};

}  // namespace game::helpers::effects
