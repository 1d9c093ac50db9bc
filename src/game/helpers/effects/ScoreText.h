#pragma once

#include <cstdint>
#include <string>

#include "game/helpers/effects/FlashingColorText.h"

namespace game::helpers::effects {

/// A floating number: centred on where points were scored, it rises 16 pixels per second while flashing between
/// white and its colour, and kills itself when its lifetime is used up. Made dead; `spawn` shows it.
class ScoreText : public FlashingColorText {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.ScoreText";
    /// Seconds.
    double DEFAULT_LIFESPAN = 2.0;

    /// Centred on (x, y) for `lifespan` seconds (`DEFAULT_LIFESPAN` when not above 0); the flashing phase goes on.
    void spawn(double x, double y, const std::string& text, double lifespan = 0);
    void update(double elapsed) override;

    double get__lifeTimer() const { return _lifeTimer; }

protected:
    friend struct lang::MakeAccess;
    /// Orange unless a colour is given; 64 pixels wide, centred, size 8 with a one-pixel black drop shadow.
    void construct(const std::string& text = "000", uint32_t colour = 0xFFFFA500);

private:
    double _lifeTimer = 0;
};

}  // namespace game::helpers::effects
