#pragma once

#include <memory>

#include "arc/group/ArcTypedGroup.h"
#include "lang/Object.h"

namespace game::entities::virtual_ {
class QuvSprite;
}

namespace game::helpers::effects {

class Dustcloud;

/// A pool of three dust clouds and the operations that start them at a sprite's feet; a request that finds no
/// dead cloud is dropped. Not an engine object: the owner puts the clouds on its stage.
class DustBox : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.DustBox";
    /// Cloud kinds of the turn clouds.
    static constexpr int LEFT = 2;
    static constexpr int RIGHT = 3;

    void populate();

    /// A jump cloud under the sprite's hitbox (a signal listener).
    void spawnJumpCloud(const std::shared_ptr<game::entities::virtual_::QuvSprite>& source);
    void spawnJumpCloudAtPosition(double x, double y);
    /// A turn cloud under the sprite, facing its direction (0 or more counts as right).
    void spawnTurnCloud(const std::shared_ptr<game::entities::virtual_::QuvSprite>& source);

    int NUM = 3;

    /// The clouds; the play state adds them to itself.
    const std::shared_ptr<arc::ArcTypedGroup<Dustcloud>>& get__sprites() const { return _sprites; }

protected:
    friend struct lang::MakeAccess;
    void construct(bool fill = true);

private:
    std::shared_ptr<arc::ArcTypedGroup<Dustcloud>> _sprites;
};

}  // namespace game::helpers::effects
