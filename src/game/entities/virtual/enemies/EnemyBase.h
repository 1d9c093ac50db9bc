#pragma once

#include <memory>
#include <vector>

#include "arc/group/ArcTypedGroup.h"
#include "game/entities/virtual/Magnetic.h"

namespace arc {
class ArcFSM;
}
namespace game::helpers::effects {
class DizzyStars;
class ExEmitter;
class Flasher;
}  // namespace game::helpers::effects

namespace game::entities::virtual_::enemies {

/// The base of every robot: a state machine over patrol, pulled, stunned and defeated (fall and attack exist but
/// are never entered), the stun with its timer and count-down stars, a flasher and a defeat burst, the defeat with
/// its signals, and the terrain probes the kinds turn by. The kinds override the state hooks; each override runs
/// the base hook first.
class EnemyBase : public Magnetic {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.EnemyBase";
    struct Force {
        int x = 0;
        int y = 0;
    };

    EnemyBase() = default;
    void onDestroy() override;

    /// Floor contact of the last collision pass, one step of the state machine, then the motion.
    void update(double elapsed) override;
    /// Once per life: burst, `sigDefeated` (still alive), collisions off, dead, `sigStopped`.
    void defeat() override;
    /// `sigKilled`, then gone.
    void kill() override;

    // stun
    /// Stunned for `STUN_DURATION`.
    virtual void stun();
    void         recover();
    /// True while the machine's current state is `Stun`; not the same as `stunned`.
    bool get_isStunned() const;

    // presentation
    /// Repeated flashing; an argument changes nothing.
    void flash(bool once = false);
    bool set_flashing(bool value);
    /// Star timing from `STUN_DURATION`; makes the stars when there are none yet.
    void setupStars();
    /// Three stars on top of the robot, the count-down from the start.
    void showStars();
    /// Moves the stars along and counts them down one per `_starInterval`.
    void updateStars(double elapsed);

    // terrain probes, by the tile of the hitbox centre and `_dir`
    bool isAtLeftEdge();
    bool isAtRightEdge();
    bool isAtWall();
    /// Any side contact in the last collision pass.
    bool ranIntoBox() const;
    /// Moves x so that neither bottom corner is inside a solid tile.
    void pushOutOfWalls();
    /// 1: stunned shape, anything else: walking shape; then `pushOutOfWalls`.
    virtual void setHitbox(int mode);

    // the state machine
    /// A new machine with the six rows; `Patrol` is entered by the first update.
    void         setupFSM();
    virtual void onPatrolEnter(arc::ArcFSM& fsm);
    virtual void onPatrolUpdate(double elapsed, arc::ArcFSM& fsm);
    void         onPatrolExit();
    virtual void onAffectedEnter(arc::ArcFSM& fsm);
    virtual void onAffectedUpdate(double elapsed, arc::ArcFSM& fsm);
    void         onAffectedExit();
    virtual void onStunEnter(arc::ArcFSM& fsm);
    virtual void onStunUpdate(double elapsed, arc::ArcFSM& fsm);
    virtual void onStunExit();
    virtual void onDefeatEnter(arc::ArcFSM& fsm);
    virtual void onDefeatUpdate(double elapsed, arc::ArcFSM& fsm);
    void         onDefeatExit();
    void         onFallEnter(arc::ArcFSM& fsm);
    void         onFallUpdate(double elapsed, arc::ArcFSM& fsm);
    void         onFallExit();
    void         onAttackEnter(arc::ArcFSM& fsm);
    void         onAttackUpdate(double elapsed, arc::ArcFSM& fsm);
    void         onAttackExit();

    // transition conditions; each asks about the owner, always this robot
    bool defeated(lang::Object* owner);
    bool fallingDown(lang::Object* owner);
    bool gotAffected(lang::Object* owner);
    bool gotStunned(lang::Object* owner);
    bool recoveredFromStun(lang::Object* owner);

    /// Pixels per second.
    int patrolSpeed = 40;
    int huntSpeed = 90;
    /// Pixels per second a pulled robot loses per frame.
    int slowdownStep = 2;
    /// The throw of a defeated robot in pixels per second: x sideways along `_dir`, y upward.
    Force                        defeatForce{120, 90};
    int                          scoreValue = 100;
    std::shared_ptr<arc::ArcFSM> fsm;
    bool                         stunned = false;
    /// Seconds.
    double STUN_DURATION = 3.0;
    double LOST_DURATION = 1.0;

    bool                                                 get_flashing() const { return _flashing; }
    const std::shared_ptr<helpers::effects::DizzyStars>& get_stars() const { return _stars; }
    const std::shared_ptr<helpers::effects::Flasher>&    get_flasher() const { return _flasher; }
    const std::shared_ptr<helpers::effects::ExEmitter>&  get_exEmitter() const { return _exEmitter; }

    /// Moves a speed toward 0 by `step` without passing it.
    static double slowedDown(double speed, double step);

protected:
    friend struct lang::MakeAccess;
    /// `state` is the group the robot puts its flasher and burst emitter into; it is not kept.
    void construct(arc::ArcGroup* state, double x = 0, double y = 0);

    struct Animation {
        const char*      name;
        std::vector<int> frames;
        int              frameRate;
        bool             looped;
    };
    /// Adds the kind's animations in order, none flipped.
    void addAnimations(const std::vector<Animation>& animations);

    // steps the kinds share
    /// Stars again when the machine is already stunned (a repeated stun).
    void restartStarsIfStunned();
    /// One frame of a stun: the slide comes to rest by 1.5 per frame and the timer runs; at its end the robot
    /// recovers and stands upright.
    void runStun(double elapsed);
    /// The stars go, the tint and the pull are over.
    void endStun();
    /// Turns 20 degrees a frame and leaves play once more than 100 pixels below the screen.
    void spinOffScreen();
    int  get__currentSpeed() const { return _currentSpeed; }
    void set__currentSpeed(int value) { _currentSpeed = value; }
    bool get__onGround() const { return _onGround; }

private:
    bool   _flashing = false;
    int    _currentSpeed = 0;
    double _stunTimer = 0;
    double _starInterval = 0;
    double _starTimer = 0;
    int    _starCounter = 3;
    double _lostTimer = 0;
    /// The floor bit of the last collision pass, taken at the start of `update`.
    bool                                          _onGround = false;
    bool                                          _flashOnlyOnce = false;
    double                                        _flashValue = 0;
    std::shared_ptr<helpers::effects::DizzyStars> _stars;
    std::shared_ptr<helpers::effects::Flasher>    _flasher;
    std::shared_ptr<helpers::effects::ExEmitter>  _exEmitter;

    friend struct EnemyBaseTestAccess;
};

}  // namespace game::entities::virtual_::enemies
