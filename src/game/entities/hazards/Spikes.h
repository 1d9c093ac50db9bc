#pragma once

#include "game/entities/virtual/QuvSprite.h"

namespace game::entities::hazards {

/// A glinting strip of spikes on the floor of its tile row: solid for the player and a hazard for everyone, not
/// pulled by the magnet. The strip is drawn from a left end, middle pieces and a right end of 16 pixels each.
class Spikes : public virtual_::QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.hazards.Spikes";
    /// Pixels.
    static constexpr int PIECE_WIDTH = 16;
    static constexpr int STRIP_HEIGHT = 12;

    Spikes() = default;

    /// The strip width the art can show for a requested width: whole 16-pixel pieces (the nearest count, halves
    /// up), and at least the two ends, so no frame shows the blank fill past its last piece.
    static int shownWidth(int width);

protected:
    friend struct lang::MakeAccess;
    /// `width` in pixels, as the level object gives it; see `shownWidth`.
    void construct(double x = 0, double y = 0, int width = 2 * PIECE_WIDTH);
};

}  // namespace game::entities::hazards
