#pragma once

#include <cstdint>
#include <memory>

#include "arc/tweens/ArcTween.h"
#include "lang/Shared.h"

namespace arc {

class ArcSprite;

/// Runs a colour from a start colour to an end colour, each channel (alpha included) on its own and clamped to
/// 0..255, and gives a sprite its colour and alpha from it.
class ColorTween : public ArcTween {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.misc.ColorTween";

    ColorTween() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        ArcTween::construct(std::move(options), manager);
    }

public:
    /// The sprite (may be null) is not touched before the first step; starts the tween.
    std::shared_ptr<ColorTween> tween(double duration, uint32_t fromColor, uint32_t toColor,
                                      const std::shared_ptr<ArcSprite>& sprite = nullptr);
    void                        update(double elapsed) override;
    void                        onDestroy() override;

    /// 0xAARRGGBB.
    uint32_t                color = 0;
    uint32_t                startColor = 0;
    uint32_t                endColor = 0;
    lang::Shared<ArcSprite> sprite;

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }
};

}  // namespace arc
