#pragma once

#include <memory>

#include "arc/tweens/ArcTween.h"
#include "lang/Shared.h"

namespace arc {

class ArcSprite;

/// Runs an angle in degrees and turns a sprite with it; the sprite gets the angle's remainder by 360 (with the
/// angle's sign), the tween's own `angle` is not reduced.
class AngleTween : public ArcTween {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.misc.AngleTween";

    AngleTween() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        ArcTween::construct(std::move(options), manager);
    }

public:
    /// Turns the sprite (may be null) to the start angle at once; starts the tween.
    std::shared_ptr<AngleTween> tween(double fromAngle, double toAngle, double duration,
                                      const std::shared_ptr<ArcSprite>& sprite = nullptr);
    void                        update(double elapsed) override;
    void                        onDestroy() override;

    /// Degrees.
    double                  angle = 0;
    lang::Shared<ArcSprite> sprite;

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    double _start = 0;
    double _range = 0;
};

}  // namespace arc
