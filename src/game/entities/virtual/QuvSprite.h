#pragma once

#include <memory>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/util/ArcSignal.h"

namespace game::entities::virtual_ {

/// The base of every game sprite: a facing that mirrors the frame, the hitbox cached as integers, tile
/// coordinates, a start on the 8-pixel grid, wrapping around the screen edges, collision sides switched off and
/// back, and the signals through which the play state learns that a sprite was killed or defeated.
class QuvSprite : public arc::ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.QuvSprite";
    using Signal = arc::ArcSignal1<std::shared_ptr<QuvSprite>>;
    struct TileCoords {
        int x = 0;  ///< column
        int y = 0;  ///< row
    };

    // collision sides with one side missing
    static constexpr int NOT_DOWN = 0x0111;
    static constexpr int NOT_UP = 0x1011;
    static constexpr int NOT_LEFT = 0x1110;
    static constexpr int NOT_RIGHT = 0x1101;

    QuvSprite() = default;
    void onDestroy() override;

    /// Whether the player standing on this sprite may drop through it.
    bool allowDropthrough = true;
    /// Whether the play state tests it against the player, and against the level's tiles.
    bool collidesWithPlayer = false;
    bool collidesWithWorld = false;
    /// Whether the play state separates it from the level's tiles.
    bool canCollideWithWorld = true;
    /// Companions the play state adds to the stage with this sprite.
    std::vector<std::shared_ptr<arc::ArcSprite>> subSprites;
    /// Dispatched by `kill` (while the sprite still exists) and by `defeat`.
    std::shared_ptr<Signal> sigKilled;
    std::shared_ptr<Signal> sigDefeated;
    int                     numExplosions = 1;
    /// When on, facing left draws the frame mirrored.
    bool autoFlip = true;
    /// The hitbox as integers, and its halves rounded down; 0 until `setFixedValues`.
    int fixWidth = 0;
    int fixHeight = 0;
    int fixCenterH = 0;
    int fixCenterV = 0;
    /// Layering order in the play state.
    int depth = 0;

    bool get_canCollide() const { return get_allowCollisions() != NONE; }
    bool get_hasSubSprites() const { return !subSprites.empty(); }
    int  get_centerX() const;
    int  get_centerY() const;
    /// 1 facing right, -1 left.
    int  get__dir() const { return _dir; }
    int  set__dir(int value);
    bool get_wraps() const { return wraps; }
    /// Whether wrapping is live for this life.
    bool get__doWrap() const { return _doWrap; }
    /// Switches wrapping on or off, for now and for every `reset`.
    bool set_wraps(bool value);
    /// The tile under the hitbox centre, refreshed; the same record on every call.
    const TileCoords& get_tileCoords();

    /// Tells `sigKilled`, then kills.
    void kill() override;
    /// Moves, restores the collision sides and the wrapping.
    void reset(double x, double y) override;

    /// Wraps around the enabled edges; true when the sprite moved. After a move the sprite is nudged out of a
    /// solid tile at foot level.
    virtual bool screenWrap(bool left = true, bool right = true, bool top = true, bool bottom = true);
    /// Stops wrapping for the rest of this life, then tells `sigDefeated`.
    virtual void defeat();
    /// Sets the vertical velocity to -speed.
    virtual void bounce(double speed);
    virtual void handleRespawn() {}

    /// Moves without a trace: the previous position becomes the new one too.
    void teleport(double x, double y);
    void setFixedValues();
    void flipDirection();
    /// Snaps x and y to the half-tile grid (halves go up).
    void roundPosition();
    void roundPositionY();
    /// Snaps the point to the whole-tile grid in place; returns it.
    arc::ArcPoint* roundToGrid(arc::ArcPoint* point) const;
    void           snapLeftEdgeToGrid();
    void           enableCollisions();
    void           disableCollisions();

protected:
    friend struct lang::MakeAccess;
    /// The sprite at (x, y) snapped to the half-tile grid.
    void construct(double x = 0, double y = 0, const arc::ArcGraphicSource& graphic = nullptr);

private:
    /// Moves the sprite out of a solid tile that its bottom corners reach, unless that would leave it at or past
    /// the right edge.
    void nudgeOutOfGround();

    int  _defaultCollisions = ANY;
    int  _dir = 1;
    bool wraps = false;
    /// The live wrap switch: cleared by `defeat`, set from `wraps` by `reset`.
    bool       _doWrap = false;
    TileCoords tileCoords;
};

}  // namespace game::entities::virtual_
