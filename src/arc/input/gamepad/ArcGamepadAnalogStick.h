#pragma once

#include <optional>
#include <string>

#include "arc/input/gamepad/ArcAnalogToDigitalMode.h"
#include "lang/Object.h"

namespace arc {

/// One analog stick of a controller model: the raw indices of its two axes and of the four pseudo-buttons its
/// directions press. Made once per model by the model's raw-index class and shared by every mapping of the model.
class ArcGamepadAnalogStick : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.ArcGamepadAnalogStick";

    /// What a model may set beyond the two axes; whatever is left out takes its default.
    struct Settings {
        std::optional<int>                    up{};
        std::optional<int>                    down{};
        std::optional<int>                    left{};
        std::optional<int>                    right{};
        std::optional<double>                 threshold{};
        std::optional<ArcAnalogToDigitalMode> mode{};
    };

    ArcGamepadAnalogStick() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int x, int y, const std::optional<Settings>& settings = std::nullopt);

public:
    /// Raw index of the horizontal axis.
    int x = 0;
    /// Raw index of the vertical axis; negative values point up.
    int y = 0;
    /// Raw index of the pseudo-button pressed while the axis is beyond the threshold upward; -1 for none.
    int rawUp = -1;
    int rawDown = -1;
    int rawLeft = -1;
    int rawRight = -1;
    /// How far (strictly beyond) an axis must go before its direction pseudo-button is pressed.
    double                 digitalThreshold = 0.5;
    ArcAnalogToDigitalMode mode = ArcAnalogToDigitalMode::BOTH;

    /// "(x: 0 | y: 1 | rawUp: 21 | rawDown: 22 | rawLeft: 23 | rawRight: 24 | digitalThreshold: 0.5 | mode: BOTH)"
    std::string toString() const;
};

}  // namespace arc
