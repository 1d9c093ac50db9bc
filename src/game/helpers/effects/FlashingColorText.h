#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/helpers/text/ColorFlashingText.h"

namespace game::helpers::effects {

/// A text that switches between its own colour (pink unless given) and white every `interval` seconds; the base
/// of the floating score text.
class FlashingColorText : public text::ColorFlashingText {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.FlashingColorText";

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, double fieldWidth = 0,
                   const std::optional<std::string>& text = std::nullopt, int size = 8, bool embeddedFont = true,
                   uint32_t color = 0xFFFFC0CB, double interval = 0.04) {
        constructFlashing(x, y, fieldWidth, text, size, embeddedFont, color, interval);
    }
};

}  // namespace game::helpers::effects
