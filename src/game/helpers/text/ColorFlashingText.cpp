/*
 * Adds up frame time and swaps the text's colour on the frame where the sum reaches the interval.
 */
#include "game/helpers/text/ColorFlashingText.h"

namespace game::helpers::text {

void ColorFlashingText::constructFlashing(double x, double y, double fieldWidth, const std::optional<std::string>& text,
                                          int size, bool embeddedFont, uint32_t color, double interval) {
    ArcText::construct(x, y, fieldWidth, text, size, embeddedFont);
    _flashingColor = color;
    _interval = interval;
}

void ColorFlashingText::update(double elapsed) {
    ArcText::update(elapsed);
    _timer += elapsed;
    // With an interval of 0.04 and frames of 0.016 s, the sum reaches 0.048 on the third frame and
    // the switch happens there.
    if (_timer >= _interval) {
        _switchColor();
        _timer = 0;
    }
}

void ColorFlashingText::_switchColor() {
    set_color(_flashingColor == get_color() ? 0xFFFFFFFF : _flashingColor);
}

}  // namespace game::helpers::text
