#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/util/ArcAxes.h"
#include "arc/util/ArcSignal.h"
#include "game/entities/virtual/Powerup.h"
#include "game/entities/virtual/QuvSprite.h"
#include "lang/Connection.h"

namespace arc {
class ArcFSM;
class ArcState;
}  // namespace arc
namespace game::helpers {
class ControlBox;
namespace effects {
class Flasher;
}
namespace levelstuff {
class CollisionArray;
}
}  // namespace game::helpers
namespace game::entities {
class ChargeGun;
}

namespace game::entities::virtual_ {

class Gun;
class Item;
class Pickupable;

/// The robot the user controls. It moves itself with a velocity of its own (the engine's motion is off), walks
/// at a fixed speed, jumps, drops through what it stands on, wraps around the screen edges and carries a gun.
/// Inactive: the play state calls `step` once per frame, then separates it and calls `updateVelocity` back.
/// The characters derive from it and call `init` once.
class Player : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Player";
    using Signal = arc::ArcSignal1<std::shared_ptr<Player>>;
    using Signal0 = arc::ArcSignal0;
    static constexpr const char* IMAGE = "assets/images/Gorm.png";
    static constexpr int         FRAME_WIDTH = 16;
    static constexpr int         FRAME_HEIGHT = 22;

    // The control box every player reads; a fresh start forgets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The control box every player reads.
    static inline std::shared_ptr<helpers::ControlBox> _controller;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    void onDestroy() override;
    /// Makes the gun and the graphics once; later calls do nothing.
    void         init();
    virtual void setupGun();
    virtual void setupGraphics();
    /// Gives the sprite a character's sheet with the animations and hitbox every character shares.
    static void loadCharacterLook(arc::ArcSprite& sprite, const std::string& image);

    // the frame
    /// The player's whole frame; nothing before `init`.
    void step(double elapsed);
    /// `step`, for a caller that updates the player like any member.
    void update(double elapsed) override;
    void applyVelocity(double elapsed);
    /// Reacts to the touching flags of the last separation.
    void updateVelocity();
    void cancelVelocity(arc::ArcAxes axes = arc::ArcAxes::XY);

    // movement
    void handleMovement();
    void handleJumping();
    void dropThrough();
    void checkIfSquashed();
    bool checkIfHitHead();
    void checkIfInSolid();
    void setDir(int direction);
    void lockControls(bool lock = true) { _controlsLocked = lock; }
    void bounce(double speed) override;
    void restoreGravity();
    void setGravity(bool on);
    void setupFSM();

    // lives, defeat, power-ups and shooting
    /// Knocks the player out: no collisions, no wrap, the gun's trigger and charge dropped.
    void defeat() override;
    /// Back at `spawnCoords`, at rest, with a grace period.
    void respawn();
    void enableGracePeriod();
    void disableGracePeriod();
    void processPowerup(PU type);
    void deactivatePowerup();
    void handleShooting();
    void onGunFired(std::shared_ptr<Gun> gun);
    void kick();
    void onAnimEnd(const std::optional<std::string>& name);
    void spawn();

    // carrying
    void grabItem(const std::shared_ptr<Pickupable>& item);
    void throwItem();
    void dropItem();
    void giveItem(const std::shared_ptr<Item>& item);
    void removeItem(const std::shared_ptr<Item>& item);
    void positionItems();
    /// Carrying has nothing to do each frame.
    void handleItems() {}

    // properties
    bool           get_isDroppingDown() const { return _dropThroughTimer > 0; }
    bool           get_hasGun() const { return gun != nullptr; }
    bool           get_hasItems() const { return !_items.empty(); }
    bool           get__carryingItem() const { return _itemSlot != nullptr; }
    bool           get_isInGrabRange() const;
    bool           get__controlsLocked() const { return _controlsLocked; }
    arc::ArcPoint* set_spawnCoords(arc::ArcPoint* value) { return spawnCoords = value; }

    /// Handed to the gun's bullets by `setupGun`.
    double bulletStrength = 100;
    /// The lives a new game starts with; the play state keeps the running count.
    int lives = 3;
    /// Where `respawn` puts the player back; the construction position. Owned.
    arc::ArcPoint*               spawnCoords = nullptr;
    std::shared_ptr<arc::ArcFSM> fsm;
    bool                         isWalking = false;
    /// Set by a turn on the ground; lasts `TURN_DURATION` seconds.
    bool   isTurning = false;
    double TURN_DURATION = 0;
    /// The head hit something; cleared on landing.
    bool                    bonked = false;
    std::shared_ptr<Signal> sigJumped;
    /// Told when the Idle state is entered.
    std::shared_ptr<Signal> sigLanded;
    /// Never told by the player itself.
    std::shared_ptr<Signal>  sigTurned;
    std::shared_ptr<Signal0> sigGrabbedItem;
    std::shared_ptr<Signal0> sigRespawned;
    /// Told by the Defeat state once the player may come back.
    std::shared_ptr<Signal0> sigWillRespawn;
    bool                     jumped = false;
    bool                     inAir = false;
    bool                     inGoal = false;
    bool                     spawning = false;
    bool                     spawned = false;
    /// What the player stands on in this frame (not a tile); set by the play state, held weakly.
    std::weak_ptr<arc::ArcObject> colliderBelow;
    bool                          isDeadly = false;
    int                           DROPTHROUGH_FRAMES = 6;
    /// The object last dropped through, until the next landing; held weakly.
    std::weak_ptr<arc::ArcObject> dropThroughObject;
    bool                          forcePickup = false;
    arc::ArcPoint*                targetPos = nullptr;
    /// The player's own velocity in pixels per second, and one added to it; owned.
    arc::ArcPoint* vel = nullptr;
    arc::ArcPoint* externalVel = nullptr;
    arc::ArcPoint* externalPos = nullptr;
    /// Negative: no limit.
    int                        MAX_ITEMS = -1;
    bool                       itemsChanged = false;
    std::shared_ptr<ChargeGun> gun;
    /// Seconds: the power-up effect's length.
    double PU_DURATION = 6.0;
    bool   isGhost = false;
    bool   isInvincible = false;
    bool   gracePeriodActive = false;

protected:
    friend struct lang::MakeAccess;
    /// `state` is the play state, which gets the player's flasher (it is not kept); (X, Y) the hitbox's top-left
    /// corner.
    void construct(arc::ArcState* state, double X, double Y,
                   const std::shared_ptr<helpers::levelstuff::CollisionArray>& collisionArray,
                   const std::shared_ptr<helpers::ControlBox>&                 controller);

    /// Takes the gun: listens to its shots, loads it with magnet bullets and gives it the bullet strength.
    void wireGun(const std::shared_ptr<ChargeGun>& newGun);

    /// Muzzle offsets from the hitbox centre.
    static constexpr int MUZZLE_X = 6;
    static constexpr int MUZZLE_Y = 2;

private:
    /// Half transparent while the grace period or the ghost effect lasts.
    void updateAlpha();
    /// The white flashing of invincibility, started afresh whatever the flasher was doing.
    void showInvincibility();
    void countDownTimers(double elapsed);
    void updateGun(double elapsed);
    void playSound(const std::string& name) const;

    bool _controlsLocked = false;
    bool _initialized = false;
    /// Pixels per second, and per second squared.
    double                                               _jumpForce = 206;
    double                                               _bounceForce = 280;
    double                                               _gravity = 600;
    double                                               _walkSpeed = 86;
    std::shared_ptr<Pickupable>                          _itemSlot;
    std::shared_ptr<Pickupable>                          _overlapItem;
    int                                                  _itemOffset = 0;
    double                                               _turnCounter = 0;
    std::shared_ptr<helpers::levelstuff::CollisionArray> _collisionArray;
    /// Frames (steps) left of the current drop-through.
    int _dropThroughTimer = 0;
    /// The trailing items, first collected first.
    std::vector<std::shared_ptr<Item>> _items;
    /// Seconds left of the power-up effect.
    double                                     _puTimer = 0;
    std::shared_ptr<helpers::effects::Flasher> _flasher;
    /// Seconds.
    double _gracePeriod = 1.0;
    double _graceTimer = 0;
    /// The listener on the gun's shots, cut by `destroy` or when the player goes.
    lang::Connections _listening;

    friend struct PlayerTestAccess;
};

}  // namespace game::entities::virtual_
