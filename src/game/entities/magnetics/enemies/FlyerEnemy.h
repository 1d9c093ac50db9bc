#pragma once

#include "game/entities/virtual/enemies/EnemyBase.h"

namespace game::entities::magnetics::enemies {

/// The flying robot, level object type "flyer": without gravity it patrols along one diagonal at `patrolSpeed`
/// on each axis, bouncing off what it hits and turning at the top and the bottom of the screen. A pull gives it
/// gravity; it slides and falls, slows by 2 px/s a frame, is harmless at 20 px/s and stunned at rest, and flies on
/// after the stun, away from where it was pulled. It wraps only while pulled or stunned.
class FlyerEnemy : public virtual_::enemies::EnemyBase {
public:
    static constexpr const char* CLASS_NAME = "entities.magnetics.enemies.FlyerEnemy";
    /// Pixels per second squared, from a pull until the stun ends, and after a defeat.
    static constexpr double GRAVITY = 300;
    struct Direction {
        int x = 0;
        int y = 0;
    };

    FlyerEnemy() = default;

    /// The robot's step; then, while it moves sideways, the flight direction becomes against its horizontal
    /// motion and along its vertical one.
    void update(double elapsed) override;
    /// Slides at `speed` and falls.
    void affect(double speed) override;
    void stun() override;
    /// 1: stunned, 16 x 12; anything else: 12 x 12.
    void setHitbox(int mode) override;

    /// The velocity from `flightDir` at the current speed.
    void fly();
    /// Stores the direction and faces its x; the velocity waits for `fly`.
    void setFlightDir(int x, int y);

    void onPatrolEnter(arc::ArcFSM& fsm) override;
    void onPatrolUpdate(double elapsed, arc::ArcFSM& fsm) override;
    void onAffectedEnter(arc::ArcFSM& fsm) override;
    void onAffectedUpdate(double elapsed, arc::ArcFSM& fsm) override;
    void onStunEnter(arc::ArcFSM& fsm) override;
    void onStunUpdate(double elapsed, arc::ArcFSM& fsm) override;
    void onStunExit() override;
    void onDefeatEnter(arc::ArcFSM& fsm) override;
    void onDefeatUpdate(double elapsed, arc::ArcFSM& fsm) override;

    Direction flightDir;
    /// Read by the play state's tile pass: while true and sinking, the robot is kept out of tiles only sideways
    /// (unless a bottom corner is in a solid tile), so it sinks through one-way platforms.
    bool passesThroughOneway = false;

protected:
    friend struct lang::MakeAccess;
    void construct(arc::ArcGroup* state, double x = 0, double y = 0);
};

}  // namespace game::entities::magnetics::enemies
