#pragma once

#include "game/entities/virtual/enemies/GroundEnemy.h"

namespace game::entities::virtual_::enemies {

/// A walking robot that changes floors on its own: every 4 s of patrol it tosses a coin on the game's seeded
/// generator and either jumps straight up onto a one-way platform within reach above or drops through the one-way
/// platform it stands on; when the chosen move is not possible it waits for the next decision. Once on a floor
/// again it walks on at its old speed.
class JumperEnemy : public GroundEnemy {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.JumperEnemy";
    /// The frames in which the bottom side stays open after a drop starts.
    static constexpr int DROPTHROUGH_FRAMES = 6;

    JumperEnemy() = default;

    /// The walking robot's step, then the drop-through count.
    void update(double elapsed) override;

    /// A one-way tile in the centre's row or up to `range` rows above; sets `_distanceToNextPlatform` (0 when
    /// none).
    bool checkForPlatformAbove(int range = 2);
    /// A one-way tile right under the centre's row. The range does not change the answer.
    bool checkForPlatformBelow(int range = 4);
    /// Straight up, just fast enough to rise `tiles` rows and 2 pixels.
    void jumpUp(int tiles = 1);
    /// Bottom side open, 2 pixels down and sinking at 20 px/s.
    void dropThrough();
    bool get_isDroppingDown() const { return _dropThroughTimer > 0; }

    void onPatrolEnter(arc::ArcFSM& fsm) override;
    void onPatrolUpdate(double elapsed, arc::ArcFSM& fsm) override;

protected:
    friend struct lang::MakeAccess;
    void construct(arc::ArcGroup* state, double x = 0, double y = 0);

private:
    /// Every `_jumpCheckInterval` of patrol: the coin toss and the move it allows.
    void decide(double elapsed);
    /// Back to walking once standing again after a jump or drop.
    void landIfStanding();
    bool _jumpAutomatically = true;
    /// Seconds.
    double _jumpCheckInterval = 4.0;
    double _jumpCheckCounter = 0;
    int    _jumpRange = 2;
    int    _distanceToNextPlatform = 0;
    double _storedVelX = 0;
    bool   _movingToPlatform = false;
    int    _dropThroughTimer = 0;

    friend struct JumperEnemyTestAccess;
};

}  // namespace game::entities::virtual_::enemies
