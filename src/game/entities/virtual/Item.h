#pragma once

#include "game/entities/virtual/QuvSprite.h"

namespace game::entities::virtual_ {

/// A collectable that trails behind its owner once picked up and can be sent back to where it was found.
/// Nothing in the game makes one.
class Item : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Item";

    void onDestroy() override;

    /// Follows `newOwner` (held weakly) without collisions.
    void pickUp(QuvSprite* newOwner);
    /// Home again, with its default collision sides.
    void uncollect();
    /// Null once the owner has gone.
    QuvSprite* get_owner() const { return owner.lock().get(); }
    /// Held weakly; an owner that no shared owner holds is refused.
    QuvSprite* set_owner(QuvSprite* value);
    void       handleRespawn() override;

    bool following = false;

protected:
    friend struct lang::MakeAccess;
    /// A yellow 12 x 12 square; home is (x, y) as given, before the grid snap.
    void construct(double x = 0, double y = 0);

private:
    std::weak_ptr<QuvSprite> owner;
    /// Owned.
    arc::ArcPoint* _originalPosition = nullptr;
};

}  // namespace game::entities::virtual_
