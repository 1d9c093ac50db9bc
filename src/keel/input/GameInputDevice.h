#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keel/input/StandardControl.h"

// The platform library's own handle types, declared under their own names.
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier)
struct _SDL_Joystick;        // NOLINT(bugprone-reserved-identifier)

namespace keel {

enum class GameInputControlKind { Axis, Trigger, Button };

/// One game-input device as SDL reports it, with its controls in a fixed order.
///
/// A device SDL knows as a game controller lists 21 controls: the six axes (left stick x, left stick y, right stick
/// x, right stick y, left trigger, right trigger), then the fifteen buttons (A, B, X, Y, back, guide, start, left
/// stick, right stick, left shoulder, right shoulder, d-pad up, down, left, right). Any other joystick lists its
/// axes, then its buttons, then four buttons (up, down, left, right) per hat.
///
/// A game controller can list its standard controls in another order (`setControlOrder`), for readers whose
/// control tables expect a controller model's own order.
///
/// Values are read live: SDL takes the device's state while the application pumps its events.
class GameInputDevice {
public:
    /// Opens the device at SDL's device index; null when SDL cannot open it.
    static std::unique_ptr<GameInputDevice> open(int deviceIndex);
    ~GameInputDevice();
    GameInputDevice(const GameInputDevice&) = delete;
    GameInputDevice& operator=(const GameInputDevice&) = delete;

    /// SDL's instance id; stays unique for the whole run.
    int instanceId() const { return instanceId_; }
    /// The product name the device gives; none when it gives none.
    const std::optional<std::string>& name() const { return name_; }
    /// SDL's GUID of the device as 32 hexadecimal digits.
    const std::string& guid() const { return guid_; }
    bool               isGameController() const { return controller_ != nullptr; }
    /// False once the device went away; every value then reads 0.
    bool connected() const { return joystick_ != nullptr; }

    int                  numControls() const { return numControls_; }
    GameInputControlKind controlKind(int index) const;
    /// -1 to 1 for an axis (negative y points up), 0 to 1 for a trigger, 0 or 1 for a button; 0 for an index out of
    /// range or a device that went away.
    double controlValue(int index) const;
    /// "AXIS_0", "BUTTON_6", ... by the control's place in the list.
    std::string controlId(int index) const;

    /// Lists the controls in this order: control i reads `order[i]`. Only a game controller can (false and nothing
    /// changed otherwise); an empty order restores the standard one.
    bool setControlOrder(std::vector<StandardControl> order);
    /// The standard control at each place of the list; empty for a device that is not a game controller.
    const std::vector<StandardControl>& controlOrder() const { return order_; }

    /// Closes the SDL handles; called when SDL reports the device gone.
    void close();

private:
    GameInputDevice() = default;
    double joystickControlValue(int index) const;
    double standardControlValue(StandardControl control) const;

    _SDL_GameController*         controller_ = nullptr;
    _SDL_Joystick*               joystick_ = nullptr;
    int                          instanceId_ = -1;
    std::optional<std::string>   name_;
    std::string                  guid_;
    int                          numAxes_ = 0;
    int                          numButtons_ = 0;
    int                          numHats_ = 0;
    int                          numControls_ = 0;
    std::vector<StandardControl> order_;
};

}  // namespace keel
