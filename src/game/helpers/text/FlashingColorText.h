#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/helpers/text/ColorFlashingText.h"

namespace game::helpers::text {

/// A text that switches between its own colour and white every `interval` seconds; the colour has no default.
class FlashingColorText : public ColorFlashingText {
public:
    static constexpr const char* CLASS_NAME = "helpers.text.FlashingColorText";

protected:
    friend struct lang::MakeAccess;
    void construct(double x, double y, double fieldWidth, const std::optional<std::string>& text, int size,
                   bool embeddedFont, uint32_t color, double interval = 0.04) {
        constructFlashing(x, y, fieldWidth, text, size, embeddedFont, color, interval);
    }
};

}  // namespace game::helpers::text
