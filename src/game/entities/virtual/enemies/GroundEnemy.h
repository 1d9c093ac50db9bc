#pragma once

#include "game/entities/virtual/enemies/EnemyBase.h"

namespace game::entities::virtual_::enemies {

/// A walking robot: falls under its own gravity, patrols its floor and turns at floor ends, walls and side
/// contacts, wraps around the screen edges; a pull makes it slide and slow down by `slowdownStep` a frame,
/// harmless at 20 px/s or less and stunned at rest; a defeat throws it up and away, spinning. It loads no graphic:
/// the kinds give it their sheet, whose animations "move", "spin" and "stun" it plays when they exist.
class GroundEnemy : public EnemyBase {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.GroundEnemy";
    /// Pixels per second squared.
    static constexpr double GRAVITY = 300;
    /// Pixels per second at and below which a pulled robot is harmless.
    static constexpr double HARMLESS_SPEED = 20;

    GroundEnemy() = default;

    /// The robot's step, then the wrap around all four edges (live until the defeat).
    void update(double elapsed) override;
    /// Slides at `speed`, vertical speed 0.
    void affect(double speed) override;
    void stun() override;

    void onPatrolEnter(arc::ArcFSM& fsm) override;
    void onPatrolUpdate(double elapsed, arc::ArcFSM& fsm) override;
    void onAffectedEnter(arc::ArcFSM& fsm) override;
    void onAffectedUpdate(double elapsed, arc::ArcFSM& fsm) override;
    void onStunEnter(arc::ArcFSM& fsm) override;
    void onStunUpdate(double elapsed, arc::ArcFSM& fsm) override;
    void onStunExit() override;
    void onDefeatEnter(arc::ArcFSM& fsm) override;
    void onDefeatUpdate(double elapsed, arc::ArcFSM& fsm) override;

    /// Kept for its name; the robot turns in the frame its turning condition holds.
    double TURN_DELAY = 0.2;

protected:
    friend struct lang::MakeAccess;
    void construct(arc::ArcGroup* state, double x = 0, double y = 0);

    void set__stunPosture(bool value) { _stunPosture = value; }

private:
    double _turnDelayCounter = 0;
    /// Set by the kinds whose body changes with the stun: `setHitbox` 1 on entering it, 0 on leaving it.
    bool _stunPosture = false;
};

}  // namespace game::entities::virtual_::enemies
