#pragma once

#include <optional>
#include <string>

#include "arc/text/ArcText.h"

namespace game::helpers::text {

/// A text that shows and hides itself in turn every `interval` seconds (the overshoot of each toggle is dropped).
class FlashingText : public arc::ArcText {
public:
    static constexpr const char* CLASS_NAME = "helpers.text.FlashingText";

    void update(double elapsed) override;

protected:
    friend struct lang::MakeAccess;
    /// The text's arguments, then the interval in seconds.
    void construct(double x = 0, double y = 0, double fieldWidth = 0,
                   const std::optional<std::string>& text = std::nullopt, int size = 8, bool embeddedFont = true,
                   double interval = 0.2);

private:
    double _timer = 0;
    double _interval = 0.2;
};

}  // namespace game::helpers::text
