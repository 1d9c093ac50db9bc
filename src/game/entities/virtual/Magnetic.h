#pragma once

#include <memory>

#include "arc/util/ArcSignal.h"
#include "game/entities/virtual/QuvSprite.h"

namespace game::entities::virtual_ {

/// Everything a magnet bullet can pull: a hit reaches the object through `affect`, which marks it, tells
/// `sigAttracted` (the play state takes the object into its hazard group there) and plays "pull". How the object
/// moves is its subclass's business; the base moves nothing.
class Magnetic : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Magnetic";
    using MagneticSignal = arc::ArcSignal1<std::shared_ptr<Magnetic>>;

    Magnetic() = default;
    void onDestroy() override;

    /// A pull at `speed` pixels per second, signed toward the shooter (0: the stun power-up). The base reads no
    /// speed: flag, signal, sound. An override that takes the pull runs this first, then sets the motion; one
    /// that ignores it skips this too.
    virtual void affect(double speed);
    /// True while the horizontal velocity is not 0 (NaN counts as moving).
    bool get_isMoving() const;

    /// A pull has reached the object; cleared by the subclasses when their pulled phase ends.
    bool affected = false;
    /// The object hurts what it touches; only subclasses change it.
    bool                            isDangerous = false;
    std::shared_ptr<MagneticSignal> sigAttracted;
    /// Told by the subclasses when the object stops being a moving hazard.
    std::shared_ptr<MagneticSignal> sigStopped;

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0);

private:
    /// Declared for the subclasses; nothing reads it.
    double _moveSpeed = 0;
};

}  // namespace game::entities::virtual_
