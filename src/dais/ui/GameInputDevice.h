#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keel/input/StandardControl.h"
#include "lang/Object.h"

namespace keel {
class GameInputDevice;
}

namespace dais {

class GameInputControl;

/// A game controller or joystick in the game-input service's list, with its controls in the platform's fixed
/// order (for a game controller: six axes, then fifteen buttons, unless its reader asks for another order with
/// `setControlOrder`; see keel::GameInputDevice).
class GameInputDevice : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.ui.GameInputDevice";

    GameInputDevice() = default;

    /// Whether its user reads the device; false until someone enables it. The values run either way.
    bool enabled = false;

    /// The product name; none when the device gives none.
    const std::optional<std::string>& get_name() const;
    /// The device's GUID as hexadecimal text.
    const std::string& get_id() const;
    int                get_numControls() const { return static_cast<int>(controls_.size()); }
    /// The control at that place of the list; null outside it.
    std::shared_ptr<GameInputControl> getControlAt(int index) const;

    /// A game controller's standard controls in another order: control i reads `order[i]` (an empty order: the
    /// standard one). False, and nothing changed, for a device that is not a game controller.
    bool setControlOrder(std::vector<keel::StandardControl> order);

    /// The platform's device.
    const keel::GameInputDevice& get_native() const { return *device_; }

protected:
    friend struct lang::MakeAccess;
    /// Shows the platform's device.
    void construct(std::shared_ptr<keel::GameInputDevice> device);

private:
    void makeControls();

    std::shared_ptr<keel::GameInputDevice>         device_;
    std::vector<std::shared_ptr<GameInputControl>> controls_;
};

}  // namespace dais
