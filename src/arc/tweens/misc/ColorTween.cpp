/*
 * Blends between two ARGB colours as the tween runs and paints a sprite with the result. The base
 * step advances `scale`; each update turns it into `color`, then hands that to the sprite if there
 * is one.
 */
#include "arc/tweens/misc/ColorTween.h"

#include "arc/ArcSprite.h"
#include "arc/math/ArcColor.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {

std::shared_ptr<ColorTween> ColorTween::tween(double duration, uint32_t fromColor, uint32_t toColor,
                                              const std::shared_ptr<ArcSprite>& sprite) {
    color = startColor = fromColor;
    endColor = toColor;
    this->duration = duration;
    this->sprite = sprite;
    start();
    return self<ColorTween>();
}

void ColorTween::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    // Comes first because it moves `scale`, which the blend below reads.
    ArcTween::update(elapsed);
    ArcColor value = ArcColor::interpolate(startColor, endColor, scale);
    color = static_cast<uint32_t>(static_cast<int>(value));
    // Also taken when a callback in the base step destroyed the tween, since onDestroy drops the
    // sprite; `color` has still been updated.
    if (!sprite) return;
    sprite->set_color(color);
    // Maps the alpha byte from 0..255 to 0..1: 0x80 is 128, which gives about 0.502.
    sprite->set_alpha(ArcColor::get_alpha(value) / 255.0);
}

void ColorTween::onDestroy() {
    ArcTween::onDestroy();
    sprite = nullptr;
}

const lang::PropertyTable& ColorTween::properties() {
    // Built once, on the first call, on top of the base tween's properties.
    static const lang::PropertyTable table = lang::PropertyTable(&ArcTween::properties())
                                                 .field<ColorTween>("color", &ColorTween::color)
                                                 .field<ColorTween>("startColor", &ColorTween::startColor)
                                                 .field<ColorTween>("endColor", &ColorTween::endColor);
    return table;
}

}  // namespace arc
