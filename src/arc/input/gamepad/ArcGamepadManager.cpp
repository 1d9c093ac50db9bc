#include "arc/input/gamepad/ArcGamepadManager.h"

#include <algorithm>
#include <iterator>

#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadButton.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/lists/ArcGamepadButtonList.h"
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/ui/GameInput.h"
#include "dais/ui/GameInputDevice.h"
#include "dais/ui/GameInputEvent.h"
#include "lang/CallOut.h"

namespace arc {
namespace {

std::string normalisedName(const std::string& name) {
    std::string text;
    text.reserve(name.size());
    for (char c : name) {
        if (c == '-' || c == '_') continue;
        // ASCII only, whatever the process locale.
        text.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return text;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

/// The names Sony's pads have as the system's drivers show them, with their maker before them over a cable and
/// without it over Bluetooth. Other makers' pads call themselves wireless controllers too, within longer names, so
/// only these whole names are PlayStation pads by that phrase.
bool isPlayStationPadName(const std::string& text) {
    static const char* const names[] = {
        "wireless controller",
        "sony computer entertainment wireless controller",
        "sony interactive entertainment wireless controller",
        "sony interactive entertainment dualshock®4 usb wireless adaptor",
        "dualsense wireless controller",
        "sony interactive entertainment dualsense wireless controller",
        "dualsense edge wireless controller",
        "sony interactive entertainment dualsense edge wireless controller",
    };
    return std::any_of(std::begin(names), std::end(names), [&](const char* name) { return text == name; });
}

}  // namespace

std::shared_ptr<dais::GameInput> ArcGamepadManager::gameInput() {
    // Only found here: the managers hold it, so it goes with the last of them.
    static std::weak_ptr<dais::GameInput> shared;
    auto                                  service = shared.lock();
    if (!service) {
        service = lang::make<dais::GameInput>();
        shared = service;
    }
    return service;
}

void ArcGamepadManager::construct() {
    deviceConnected = lang::make<GamepadSignal>();
    deviceDisconnected = lang::make<GamepadSignal>();
    // The platform replays every known device to a new "deviceAdded" listener, and the scan below adds them again:
    // the second add reuses the gamepad and announces it once more.
    listen();
    int count = dais::GameInput::get_numDevices();
    for (int i = 0; i < count; ++i) addGamepad(dais::GameInput::getDeviceAt(i));
}

ArcGamepadManager::~ArcGamepadManager() {
    // A manager let go without destroy leaves behind the gamepads that others still hold: they read it no more.
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->manager == this) gamepad->manager = nullptr;
    }
}

void ArcGamepadManager::listen() {
    _gameInput = gameInput();
    _deviceListeners += _gameInput->connect(dais::GameInputEvent::DEVICE_ADDED,
                                            dais::listener(this, &ArcGamepadManager::onDeviceAdded));
    _deviceListeners += _gameInput->connect(dais::GameInputEvent::DEVICE_REMOVED,
                                            dais::listener(this, &ArcGamepadManager::onDeviceRemoved));
}

int ArcGamepadManager::get_numActiveGamepads() const {
    return static_cast<int>(
        std::count_if(_gamepads.begin(), _gamepads.end(), [](const auto& g) { return g != nullptr; }));
}

// devices

void ArcGamepadManager::onDeviceAdded(dais::GameInputEvent& event) {
    addGamepad(event.device);
}

void ArcGamepadManager::onDeviceRemoved(dais::GameInputEvent& event) {
    removeGamepad(event.device);
}

void ArcGamepadManager::addGamepad(const std::shared_ptr<dais::GameInputDevice>& device) {
    if (!device) return;
    device->enabled = true;
    int position = findGamepadIndex(device);
    if (position < 0) return;
    auto gamepad = createByID(idFor(device, position), getModelFromDeviceName(device->get_name()));
    gamepad->_device = device;
    // A model whose table no order of the platform's standard layout fits is read through the default table,
    // which that layout matches; `detectedModel` keeps what the name said.
    if (!gamepad->layOutDevice()) gamepad->set_model(ArcGamepadModel::XINPUT);
    deviceConnected->dispatch(gamepad);
}

void ArcGamepadManager::removeGamepad(const std::shared_ptr<dais::GameInputDevice>& device) {
    if (!device) return;
    // A departure's listener may destroy this manager or make its owner drop it.
    lang::CallOut guard(*this);
    size_t        count = _gamepads.size();
    for (size_t i = 0; i < count && i < _gamepads.size(); ++i) {
        if (!_gamepads[i] || _gamepads[i]->_device != device) continue;
        removeByID(static_cast<int>(i));
        if (guard.destroyed()) return;
    }
}

int ArcGamepadManager::idFor(const std::shared_ptr<dais::GameInputDevice>& device, int position) const {
    std::shared_ptr<ArcGamepad> holder = position < static_cast<int>(_gamepads.size()) ? _gamepads[position] : nullptr;
    if (!holder || holder->_device == device || findGamepadIndex(holder->_device) < 0) return position;
    // The list shrank since that gamepad's device arrived, and the device is still connected: taking its gamepad
    // would leave that device unread. The newcomer gets the lowest free id instead.
    auto free = std::find(_gamepads.begin(), _gamepads.end(), nullptr);
    return static_cast<int>(free - _gamepads.begin());
}

int ArcGamepadManager::findGamepadIndex(const std::shared_ptr<dais::GameInputDevice>& device) const {
    if (!device) return -1;
    int count = dais::GameInput::get_numDevices();
    for (int i = 0; i < count; ++i) {
        if (dais::GameInput::getDeviceAt(i) == device) return i;
    }
    return -1;
}

std::shared_ptr<ArcGamepad> ArcGamepadManager::createByID(int gamepadID, ArcGamepadModel model) {
    if (gamepadID < 0) return nullptr;
    auto slot = static_cast<size_t>(gamepadID);
    if (slot >= _gamepads.size()) _gamepads.resize(slot + 1);
    std::shared_ptr<ArcGamepad> gamepad = _gamepads[slot];
    if (!gamepad) {
        gamepad = lang::make<ArcGamepad>(gamepadID, this, model);
        _gamepads[slot] = gamepad;
        auto empty = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
        if (empty != _activeGamepads.end()) {
            *empty = gamepad;
        } else {
            _activeGamepads.push_back(gamepad);
        }
    }
    lastActive = gamepad;
    if (!firstActive) firstActive = gamepad;
    return gamepad;
}

void ArcGamepadManager::removeByID(int gamepadID) {
    if (gamepadID < 0 || static_cast<size_t>(gamepadID) >= _gamepads.size()) return;
    std::shared_ptr<ArcGamepad> gamepad = _gamepads[static_cast<size_t>(gamepadID)];
    if (!gamepad) return;
    _gamepads[static_cast<size_t>(gamepadID)] = nullptr;
    // The listener may destroy this manager or make its owner drop it; the gamepad, out of the lists already, goes
    // all the same.
    lang::CallOut guard(*this);
    auto          arrival = std::find(_activeGamepads.begin(), _activeGamepads.end(), gamepad);
    if (arrival != _activeGamepads.end()) {
        *arrival = nullptr;
        deviceDisconnected->dispatch(gamepad);
    }
    ArcDestroyUtil::destroy(gamepad);
    if (guard.destroyed()) return;
    if (lastActive == gamepad) lastActive = nullptr;
    if (firstActive == gamepad) firstActive = nullptr;
}

ArcGamepadModel ArcGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
    if (!name) return ArcGamepadModel::UNKNOWN;
    std::string text = normalisedName(*name);
    if (contains(text, "ouya")) return ArcGamepadModel::OUYA;
    if (isPlayStationPadName(text)) return ArcGamepadModel::PS4;
    // The platform's own driver names the PlayStation 5 pad "PS5 Controller"; its table is the PS4 pad's.
    if (contains(text, "ps4") || contains(text, "ps5")) return ArcGamepadModel::PS4;
    if (contains(text, "logitech")) return ArcGamepadModel::LOGITECH;
    if (contains(text, "xbox") && contains(text, "360")) return ArcGamepadModel::XINPUT;
    if (contains(text, "xinput")) return ArcGamepadModel::XINPUT;
    if (contains(text, "nintendo rvlcnt01tr")) return ArcGamepadModel::WII_REMOTE;
    // The Wii U Pro Controller shares the remote's name stem but is a two-stick pad in the standard layout.
    if (contains(text, "nintendo rvlcnt01") && !contains(text, "nintendo rvlcnt01uc")) {
        return ArcGamepadModel::WII_REMOTE;
    }
    if (contains(text, "mayflash wiimote pc adapter")) return ArcGamepadModel::MAYFLASH_WII_REMOTE;
    if (contains(text, "mfi")) return ArcGamepadModel::MFI;
    return ArcGamepadModel::UNKNOWN;
}

// queries

std::shared_ptr<ArcGamepad> ArcGamepadManager::getByID(int gamepadID) const {
    if (gamepadID < 0 || static_cast<size_t>(gamepadID) >= _activeGamepads.size()) return nullptr;
    return _activeGamepads[static_cast<size_t>(gamepadID)];
}

std::vector<int> ArcGamepadManager::getActiveGamepadIDs(std::vector<int> ids) const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->anyInput()) ids.push_back(gamepad->id);
    }
    return ids;
}

std::vector<std::shared_ptr<ArcGamepad>> ArcGamepadManager::getActiveGamepads(
    std::vector<std::shared_ptr<ArcGamepad>> gamepads) const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->anyInput()) gamepads.push_back(gamepad);
    }
    return gamepads;
}

std::shared_ptr<ArcGamepad> ArcGamepadManager::getFirstActiveGamepad() const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->anyInput()) return gamepad;
    }
    return nullptr;
}

int ArcGamepadManager::getFirstActiveGamepadID() const {
    auto gamepad = getFirstActiveGamepad();
    return gamepad ? gamepad->id : -1;
}

bool ArcGamepadManager::anyButton(int state) const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->anyButton(state)) return true;
    }
    return false;
}

bool ArcGamepadManager::anyInput() const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->anyInput()) return true;
    }
    return false;
}

bool ArcGamepadManager::anyHasState(int inputID, int state) const {
    for (const auto& gamepad : _gamepads) {
        if (gamepad && gamepad->checkStatus(inputID, state)) return true;
    }
    return false;
}

double ArcGamepadManager::anyMovedXAxis(const ArcGamepadAnalogStick* stick) const {
    for (const auto& gamepad : _gamepads) {
        if (!gamepad) continue;
        double value = gamepad->getXAxisRaw(stick);
        if (value != 0) return value;
    }
    return 0;
}

double ArcGamepadManager::anyMovedYAxis(const ArcGamepadAnalogStick* stick) const {
    for (const auto& gamepad : _gamepads) {
        if (!gamepad) continue;
        double value = gamepad->getYAxisRaw(stick);
        if (value != 0) return value;
    }
    return 0;
}

// input manager

void ArcGamepadManager::update() {
    for (size_t i = 0; i < _gamepads.size(); ++i) {
        if (_gamepads[i]) _gamepads[i]->update();
    }
}

void ArcGamepadManager::reset() {
    for (size_t i = 0; i < _gamepads.size(); ++i) {
        if (_gamepads[i]) _gamepads[i]->reset();
    }
}

void ArcGamepadManager::onFocusLost() {
    reset();
}

void ArcGamepadManager::onDestroy() {
    ArcDestroyUtil::destroyArray(&_gamepads);
    firstActive = nullptr;
    lastActive = nullptr;
    _deviceListeners.disconnectAll();
}

}  // namespace arc
