/*
 * Adds up frame time and flips the text's visibility once the interval is reached.
 */
#include "game/helpers/text/FlashingText.h"

namespace game::helpers::text {

void FlashingText::construct(double x, double y, double fieldWidth, const std::optional<std::string>& text, int size,
                             bool embeddedFont, double interval) {
    ArcText::construct(x, y, fieldWidth, text, size, embeddedFont);
    _interval = interval;
}

void FlashingText::update(double elapsed) {
    ArcText::update(elapsed);
    _timer += elapsed;
    // One toggle per update at most: a 0.5 s frame with an interval of 0.2 flips once, not twice.
    if (_timer >= _interval) {
        set_visible(!get_visible());
        _timer = 0;
    }
}

}  // namespace game::helpers::text
