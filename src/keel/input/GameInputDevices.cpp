/*
 * Keeps the process-wide list of open devices in step with SDL and tells one listener about
 * changes. init() opens what is already plugged in; later changes arrive through handleEvent(),
 * and both ways lead to add(), which ignores a device already listed. Devices are shared, so a
 * caller may hold one after it leaves the list, by then closed. No lock guards the state.
 */
#include "keel/input/GameInputDevices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "keel/Log.h"
#include "keel/input/GameInputDevice.h"
#include "keel/input/GameInputListener.h"

namespace keel {
namespace {

struct State {
    bool                                          started = false;
    std::vector<std::shared_ptr<GameInputDevice>> devices;
    GameInputListener*                            listener = nullptr;
};

/// Never destroyed: SDL's handles stay open until the process ends, whatever order statics go in.
State& state() {
    // The platform's device state, never destroyed.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static State* instance = new State();
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return *instance;
}

}  // namespace

bool GameInputDevices::init() {
    State& s = state();
    if (s.started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log("input", std::string("game controllers unavailable: ") + SDL_GetError());
        return false;
    }
    // Set only on success, so a failed init() can be tried again; until then handleEvent() ignores
    // events.
    s.started = true;
    // SDL also queues an arrival event for each of these; `add` knows them by instance id and skips it.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) add(i);
    return true;
}

const std::vector<std::shared_ptr<GameInputDevice>>& GameInputDevices::list() {
    return state().devices;
}

bool GameInputDevices::handleEvent(const SDL_Event& event) {
    if (!state().started) return false;
    if (event.type == SDL_JOYDEVICEADDED) {
        // For an arrival `which` is a device index, for a removal below it is an instance id.
        add(event.jdevice.which);
        return true;
    }
    if (event.type == SDL_JOYDEVICEREMOVED) {
        remove(event.jdevice.which);
        return true;
    }
    return false;
}

// The listener is not owned and must be replaced or set to null before it is destroyed. Devices
// already listed are not announced to it, so set it before init() to hear of those too.
void GameInputDevices::setListener(GameInputListener* listener) {
    state().listener = listener;
}

void GameInputDevices::add(int deviceIndex) {
    State&         s = state();
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;  // gone again before its arrival was read
    auto known = [id](const auto& device) { return device->instanceId() == id; };
    if (std::any_of(s.devices.begin(), s.devices.end(), known)) return;
    std::shared_ptr<GameInputDevice> device = GameInputDevice::open(deviceIndex);
    if (!device) {
        log("input", "game-input device " + std::to_string(deviceIndex) + " could not be opened: " + SDL_GetError());
        return;
    }
    s.devices.push_back(device);
    if (s.listener) s.listener->onDeviceAdded(device);
}

void GameInputDevices::remove(int instanceId) {
    State& s = state();
    auto   found = std::find_if(s.devices.begin(), s.devices.end(),
                                [instanceId](const auto& device) { return device->instanceId() == instanceId; });
    if (found == s.devices.end()) return;
    // Keeps the device alive past the erase, which invalidates `found` and may drop the last other
    // owner.
    std::shared_ptr<GameInputDevice> device = *found;
    s.devices.erase(found);
    // Closed before the listener is told, so it sees a device that is no longer connected but
    // still has its name and id.
    device->close();
    if (s.listener) s.listener->onDeviceRemoved(device);
}

}  // namespace keel
