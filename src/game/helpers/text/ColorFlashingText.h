#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "arc/text/ArcText.h"

namespace game::helpers::text {

/// What both colour-flashing texts share: every `interval` seconds (the overshoot dropped) the text goes from its
/// flashing colour to white, or from any other colour to its flashing colour.
class ColorFlashingText : public arc::ArcText {
public:
    void update(double elapsed) override;
    /// One switch through `set_color`, which changes nothing when the red, green and blue already match.
    void _switchColor();

protected:
    /// The text's arguments, then the flashing colour (0xAARRGGBB) and the interval in seconds.
    void constructFlashing(double x, double y, double fieldWidth, const std::optional<std::string>& text, int size,
                           bool embeddedFont, uint32_t color, double interval);

private:
    double   _timer = 0;
    double   _interval = 0.2;
    uint32_t _flashingColor = 0xFFFF0000;
};

}  // namespace game::helpers::text
