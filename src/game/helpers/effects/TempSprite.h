#pragma once

#include <optional>
#include <string>

#include "game/entities/virtual/QuvSprite.h"

namespace game::helpers::effects {

/// A one-shot effect: plays its animation "default" once from the point where it is activated, drawn centred
/// there, and kills itself when that animation ends. A subclass calls `initGraphics` with its sheet right after
/// construction; an `activate` override calls the base first.
class TempSprite : public game::entities::virtual_::QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.TempSprite";

    /// Frames of the sheet, the animation at 16 frames per second, the picture centred on the position; the
    /// finish listener unless one is already set.
    void initGraphics(const std::string& path, int frameWidth, int frameHeight, int frameCount);
    /// Kills the sprite when "default" has ended.
    void animDone(const std::optional<std::string>& name);
    /// Revives at (x, y) and plays "default" (a run still going goes on from its frame).
    virtual void activate(double x, double y);

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0);
};

}  // namespace game::helpers::effects
