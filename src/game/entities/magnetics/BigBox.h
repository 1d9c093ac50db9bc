#pragma once

#include <memory>
#include <optional>

#include "arc/util/helpers/ArcBounds.h"
#include "game/entities/virtual/Magnetic.h"

namespace game::helpers::effects {
class TempSpriteSpawner;
}

namespace game::entities::magnetics {

/// A heavy 32 x 32 crate the magnet can pull: it slides toward the shooter within its range, slowed by drag, and
/// stops when slow, at the range's ends, against a wall or over a hole, into which it falls straight down. Sliding
/// it is dangerous and falling it is in the air; either way it defeats the robots it touches. It lands with dust,
/// "boxdrop" and a small shake, and comes back at the top when it falls out at the bottom; it never wraps
/// sideways. Solid (immovable) for the player and the robots.
class BigBox : public virtual_::Magnetic {
public:
    static constexpr const char* CLASS_NAME = "entities.magnetics.BigBox";
    using Range = arc::ArcBounds<int>;

    BigBox() = default;
    void onDestroy() override;

    /// Slides at `speed` and becomes dangerous.
    void affect(double speed) override;
    void update(double elapsed) override;
    /// Vertical wrapping only; then nudged off solid ground at the new place. True when moved.
    bool screenWrap(bool left = true, bool right = true, bool top = true, bool bottom = true) override;

    /// Over a gap under both bottom corners: stops, snaps to the tile grid and falls; on ground again: lands.
    void checkForHole();
    void landOnGround();
    /// Speed 0, `sigStopped`, harmless.
    void stopMoving();

    const Range&                                                get_bounds() const { return _bounds; }
    const std::shared_ptr<helpers::effects::TempSpriteSpawner>& get_duster() const { return _duster; }

    /// Pixels per second below which the box stops.
    double MIN_SPEED = 25.0;
    /// Pixels per second squared.
    double DRAG = 80.0;
    bool   isInAir = false;

protected:
    friend struct lang::MakeAccess;
    /// `bounds`: the slide range of the left edge's least x and the right edge's greatest x, from the level's
    /// companion object; none: the screen width. The ends are narrowed by the markers' width; a range left
    /// narrower than the box holds it where it stands.
    void construct(double x = 0, double y = 0, std::optional<Range> bounds = std::nullopt);

private:
    std::shared_ptr<QuvSprite> marker(double x, double bottom, bool right);

    Range                                                _bounds{0, 0};
    std::shared_ptr<helpers::effects::TempSpriteSpawner> _duster;
};

}  // namespace game::entities::magnetics
