#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/input/IArcInputManager.h"
#include "arc/input/gamepad/ArcGamepadModel.h"
#include "arc/util/ArcSignal.h"
#include "lang/Connection.h"
#include "lang/Object.h"
#include "lang/Shared.h"

namespace dais {
class GameInput;
class GameInputDevice;
class GameInputEvent;
}  // namespace dais

namespace arc {

class ArcGamepad;
class ArcGamepadAnalogStick;

/// The engine's gamepads, `ArcG::gamepads`: one ArcGamepad per game-input device the platform reports, under the
/// device's position in the platform's list at its arrival (the gamepad id). It recognises the model from the
/// device's name, updates every gamepad once per step in id order and answers questions about any gamepad.
///
/// "Active" means a gamepad's `anyInput` is true. Every query walks the gamepads by id and skips empty ids; only
/// `getByID` reads the list in order of arrival.
class ArcGamepadManager : public lang::Object, public IArcInputManager {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.ArcGamepadManager";
    using GamepadSignal = ArcSignal1<std::shared_ptr<ArcGamepad>>;

    ArcGamepadManager() = default;

protected:
    friend struct lang::MakeAccess;
    /// Listens to the platform's device arrivals and departures, then adds every device already connected.
    void construct();

public:
    ~ArcGamepadManager() override;

    /// The first gamepad made while none was; cleared when it goes, and not chosen again.
    lang::Shared<ArcGamepad> firstActive;
    /// The gamepad made or reused last; cleared when it goes.
    lang::Shared<ArcGamepad> lastActive;
    /// When set, every gamepad of this manager uses it instead of its own dead zone.
    std::optional<double> globalDeadZone;
    /// After every add, also of a gamepad reused for a new device.
    std::shared_ptr<GamepadSignal> deviceConnected;
    /// When a gamepad is removed, before it is destroyed (it is out of both lists by then).
    std::shared_ptr<GamepadSignal> deviceDisconnected;
    /// By gamepad id; a removal leaves an empty slot and never shortens it.
    const std::vector<std::shared_ptr<ArcGamepad>>& gamepadsByID() const { return _gamepads; }
    /// In order of arrival; a new gamepad takes the lowest empty slot.
    const std::vector<std::shared_ptr<ArcGamepad>>& gamepadsByArrival() const { return _activeGamepads; }

    /// Connected gamepads, whether or not they have input.
    int get_numActiveGamepads() const;

    // devices
    void onDeviceAdded(dais::GameInputEvent& event);
    void onDeviceRemoved(dais::GameInputEvent& event);
    /// Enables the device and gives it the gamepad at its list position, then announces it. The gamepad there is
    /// reused when it follows this device or one no longer listed; when it follows another connected device, the
    /// newcomer gets the lowest free id. A device the platform does not list gets no gamepad.
    /// The device is laid out for the model's table; when no order fits that table, the gamepad takes the XINPUT
    /// model instead.
    void addGamepad(const std::shared_ptr<dais::GameInputDevice>& device);
    /// Removes every gamepad following the device; stops once a listener of a removal destroyed this manager.
    void removeGamepad(const std::shared_ptr<dais::GameInputDevice>& device);
    /// The device's position in the platform's list; -1 when absent or null.
    int findGamepadIndex(const std::shared_ptr<dais::GameInputDevice>& device) const;
    /// The gamepad at the id, made with the model when missing (an existing one keeps its model).
    std::shared_ptr<ArcGamepad> createByID(int gamepadID, ArcGamepadModel model);
    /// Takes the gamepad out of both lists, tells `deviceDisconnected` and destroys it; a listener that destroys
    /// this manager ends the removal there, one that makes its owner drop it lets the removal finish.
    void removeByID(int gamepadID);
    /// The model from the name's ordered substring tests (lower case, "-" and "_" removed); UNKNOWN for none. A PS4
    /// pad by "wireless controller" only when the whole name is a Sony pad's, with or without its maker (a longer
    /// name is another maker's pad, an Xbox pad's among them); the PlayStation 5 pads ("DualSense", "PS5") are read
    /// as PS4 pads, and the Wii U Pro Controller is no Wii remote.
    static ArcGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

    // queries
    /// The entry at that position of the list in order of arrival; null when out of range or empty.
    std::shared_ptr<ArcGamepad> getByID(int gamepadID) const;
    /// `ids` with the id of every active gamepad appended, in id order.
    std::vector<int>                         getActiveGamepadIDs(std::vector<int> ids = {}) const;
    std::vector<std::shared_ptr<ArcGamepad>> getActiveGamepads(
        std::vector<std::shared_ptr<ArcGamepad>> gamepads = {}) const;
    /// The active gamepad with the lowest id; null for none.
    std::shared_ptr<ArcGamepad> getFirstActiveGamepad() const;
    /// Its id; -1 for none.
    int  getFirstActiveGamepadID() const;
    bool anyButton(int state = 1) const;
    bool anyInput() const;
    bool anyPressed(int inputID) const { return anyHasState(inputID, 1); }
    bool anyJustPressed(int inputID) const { return anyHasState(inputID, 2); }
    bool anyJustReleased(int inputID) const { return anyHasState(inputID, -1); }
    /// Whether some gamepad has the input in exactly that state (ANY and NONE ask each gamepad's list).
    bool anyHasState(int inputID, int state) const;
    /// The first non-zero x value of the stick among the gamepads, by id; 0 when all are 0.
    double anyMovedXAxis(const ArcGamepadAnalogStick* stick) const;
    double anyMovedYAxis(const ArcGamepadAnalogStick* stick) const;

    // input manager
    void update() override;
    void reset() override;
    void onFocus() override {}
    /// A reset, so nothing stays held while the game cannot see the pads.
    void onFocusLost() override;
    /// Destroys every gamepad and stops listening; the signals and the arrival list stay.
    void onDestroy() override;

    /// The platform's game-input service shared by every manager alive; made again once all of them are gone.
    static std::shared_ptr<dais::GameInput> gameInput();

private:
    std::vector<std::shared_ptr<ArcGamepad>> _gamepads;
    std::vector<std::shared_ptr<ArcGamepad>> _activeGamepads;

    void listen();
    /// The gamepad id for a device arriving at that list position.
    int idFor(const std::shared_ptr<dais::GameInputDevice>& device, int position) const;
    /// Held for as long as the manager lives, also after destroy (a later manager shares it).
    std::shared_ptr<dais::GameInput> _gameInput;
    /// The service's arrivals and departures; cut by destroy, or with a manager dropped without it.
    lang::Connections _deviceListeners;
};

}  // namespace arc
