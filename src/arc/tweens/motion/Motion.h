#pragma once

#include <memory>

#include "arc/tweens/ArcTween.h"
#include "lang/Shared.h"

namespace arc {

class ArcObject;

/// Base of the motions: a tween that places one object at its current position (`x`, `y`) through the object's
/// `setPosition`, holding the object immovable while it runs so that collisions do not push it.
class Motion : public ArcTween {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.motion.Motion";

    Motion() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        ArcTween::construct(std::move(options), manager);
    }

public:
    /// Records the object's `immovable` and makes it immovable; null moves nothing. Returns this motion.
    std::shared_ptr<Motion> setObject(const std::shared_ptr<ArcObject>& object);
    /// The base step, then the object goes to the position of the previous step.
    void update(double elapsed) override;
    /// Drops the object; an object still immovable stays so.
    void onDestroy() override;

    /// Current position, in the object's own units; 0 after construction.
    double x = 0;
    double y = 0;

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

protected:
    /// Gives the object back its recorded `immovable`, then ends the run as every tween does.
    void onEnd() override;
    /// Places the object at (`x`, `y`).
    void postUpdate();

private:
    lang::Shared<ArcObject> _object;
    bool                    _wasObjectImmovable = false;
};

}  // namespace arc
