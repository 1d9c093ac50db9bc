#pragma once

#include <string>

#include "lang/Object.h"

namespace dais {

class GameInputDevice;

/// One control of a game-input device: a stick axis, a trigger or a button, at a fixed place in the device's list.
class GameInputControl : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.ui.GameInputControl";

    GameInputControl() = default;

    /// The current value: -1 to 1 for a stick axis (negative y up), 0 to 1 for a trigger, 0 or 1 for a button; 0
    /// once the device is gone.
    double get_value() const;
    double get_minValue() const { return minValue_; }
    double get_maxValue() const { return maxValue_; }
    /// "AXIS_0", "BUTTON_6", ... by the control's place in the device's list.
    const std::string& get_id() const { return id_; }
    /// Non-owning: the device owns its controls.
    GameInputDevice* get_device() const { return device_; }

protected:
    friend struct lang::MakeAccess;
    /// The control at `index` of `device`, which owns it.
    void construct(GameInputDevice* device, int index);

private:
    GameInputDevice* device_ = nullptr;  ///< The device owns its controls and outlives them
    int              index_ = 0;
    double           minValue_ = 0;
    double           maxValue_ = 1;
    std::string      id_;
};

}  // namespace dais
