#pragma once

#include <memory>

#include "arc/util/ArcSignal.h"
#include "game/entities/virtual/QuvSprite.h"

namespace arc {
class ArcTimer;
}
namespace game::helpers::levelstuff {
class CollisionArray;
}

namespace game::entities::virtual_ {

/// A thing the player can grab, carry on its head, throw level or drop. It falls at twice the gravity while
/// lying, rests when it lands and falls when a throw ends at a wall. Nothing in the game makes one.
class Pickupable : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Pickupable";

    void onDestroy() override;
    /// Rests on landing, regains gravity at a wall, then moves.
    void update(double elapsed) override;

    /// Flies level at `speed` (pixels per second, signed); solid again after 0.1 s, not to be picked up for 0.3 s.
    void throwSpeerable(double speed);
    void dropSpeerable();
    /// Neither carried, in a wall, on a balloon nor just thrown.
    bool get_canBePickedUp() const;
    bool set_pickupable(bool value);
    void resetPickupable() { set_pickupable(true); }
    void resetSolidity(arc::ArcTimer* timer);

    std::shared_ptr<arc::ArcSignal0> sigHit;
    bool                             canCollideWithSpeer = true;
    bool                             sticky = false;
    bool                             canBeSkewered = false;
    bool                             explosive = false;
    bool                             killedOnImpact = false;
    bool                             bonks = true;
    arc::ArcPoint*                   speerOffset = nullptr;
    bool                             onBalloon = false;
    bool                             pickupable = false;
    /// The stored flag that `set_pickupable` writes; `get_canBePickedUp` answers from the blocking flags.
    bool canBePickedUp = false;
    bool carried = false;
    bool inWall = false;

protected:
    friend struct lang::MakeAccess;
    /// A white 16 x 16 square; `collisionArray` is required by the throw's and drop's nudges.
    void construct(double x, double y, const std::shared_ptr<helpers::levelstuff::CollisionArray>& collisionArray);

private:
    /// Moves x off a solid tile at the top edge: the right corner first, then the left one (after the right one
    /// only when the tests are separate, with the column taken afresh).
    void                                                 nudgeOutOfWall(bool separateTests);
    bool                                                 _justThrown = false;
    bool                                                 _canBounce = false;
    bool                                                 _justBounced = false;
    std::shared_ptr<arc::ArcTimer>                       _solidityTimer;
    std::shared_ptr<arc::ArcTimer>                       _pickupTimer;
    std::shared_ptr<helpers::levelstuff::CollisionArray> _collisionArray;
};

}  // namespace game::entities::virtual_
