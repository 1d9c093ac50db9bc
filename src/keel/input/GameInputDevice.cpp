/*
 * Opens one SDL device and presents its inputs as a single numbered list of values. A game
 * controller is read through order_, which maps each place to a standard control; any other
 * joystick is read by position, from the counts taken when it was opened. An empty order_ is what
 * marks the second kind. Closing drops the SDL handles but keeps the order, the counts and the
 * identity, so a device that went away can still be described.
 */
#include "keel/input/GameInputDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace keel {
namespace {

constexpr int CONTROLLER_AXES = SDL_CONTROLLER_AXIS_MAX;  // left x, left y, right x, right y, triggers
// Counted up to the last d-pad button rather than SDL's own maximum, which grows when SDL adds
// buttons: 6 axes and 15 buttons give 21.
constexpr int CONTROLLER_BUTTONS = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int HAT_DIRECTIONS = 4;
static_assert(CONTROLLER_AXES + CONTROLLER_BUTTONS == STANDARD_CONTROL_COUNT);

std::vector<StandardControl> standardOrder() {
    std::vector<StandardControl> order;
    for (int i = 0; i < STANDARD_CONTROL_COUNT; ++i) order.push_back(static_cast<StandardControl>(i));
    return order;
}

// Relies on the four stick axes being the lowest values of the enum. Triggers are not included;
// controlKind sorts them out first.
bool isAxis(StandardControl control) {
    return control <= StandardControl::RIGHT_Y || control == StandardControl::DPAD_X ||
           control == StandardControl::DPAD_Y;
}

/// SDL's axis range is -32768 to 32767; the one extra step below is clamped so both ends read 1 in size.
double axisValue(Sint16 raw) {
    return std::clamp(raw / 32767.0, -1.0, 1.0);
}

std::string guidText(SDL_JoystickGUID guid) {
    char text[33] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

}  // namespace

std::unique_ptr<GameInputDevice> GameInputDevice::open(int deviceIndex) {
    std::unique_ptr<GameInputDevice> device(new GameInputDevice());
    if (SDL_IsGameController(deviceIndex)) {
        device->controller_ = SDL_GameControllerOpen(deviceIndex);
        if (!device->controller_) return nullptr;
        // Borrowed from the controller, which closes it too; close() therefore never closes both.
        device->joystick_ = SDL_GameControllerGetJoystick(device->controller_);
        device->order_ = standardOrder();
        device->numControls_ = STANDARD_CONTROL_COUNT;
    } else {
        device->joystick_ = SDL_JoystickOpen(deviceIndex);
        if (!device->joystick_) return nullptr;
        // SDL reports a failed count as a negative number, which would shift every later index.
        device->numAxes_ = std::max(SDL_JoystickNumAxes(device->joystick_), 0);
        device->numButtons_ = std::max(SDL_JoystickNumButtons(device->joystick_), 0);
        device->numHats_ = std::max(SDL_JoystickNumHats(device->joystick_), 0);
        // With 2 axes, 10 buttons and 1 hat this is 2 + 10 + 4 = 16.
        device->numControls_ = device->numAxes_ + device->numButtons_ + device->numHats_ * HAT_DIRECTIONS;
    }
    device->instanceId_ = SDL_JoystickInstanceID(device->joystick_);
    // The product's own name, not the name of the controller mapping SDL chose for it.
    if (const char* name = SDL_JoystickName(device->joystick_)) device->name_ = name;
    device->guid_ = guidText(SDL_JoystickGetGUID(device->joystick_));
    return device;
}

GameInputDevice::~GameInputDevice() {
    close();
}

void GameInputDevice::close() {
    if (controller_) {
        SDL_GameControllerClose(controller_);
    } else if (joystick_) {
        SDL_JoystickClose(joystick_);
    }
    controller_ = nullptr;
    joystick_ = nullptr;
}

// The new list may leave controls out, repeat them or hold NONE, and its length becomes the number
// of controls. An empty order is replaced rather than stored, since an empty order_ would make the
// device count as a plain joystick.
bool GameInputDevice::setControlOrder(std::vector<StandardControl> order) {
    if (order_.empty()) return false;
    order_ = order.empty() ? standardOrder() : std::move(order);
    numControls_ = static_cast<int>(order_.size());
    return true;
}

GameInputControlKind GameInputDevice::controlKind(int index) const {
    // Tests order_ and not controller_, so the kinds stay the same after close().
    if (!order_.empty()) {
        if (index < 0 || index >= numControls_) return GameInputControlKind::Button;
        StandardControl control = order_[static_cast<size_t>(index)];
        if (control == StandardControl::LEFT_TRIGGER || control == StandardControl::RIGHT_TRIGGER) {
            return GameInputControlKind::Trigger;
        }
        return isAxis(control) ? GameInputControlKind::Axis : GameInputControlKind::Button;
    }
    return index >= 0 && index < numAxes_ ? GameInputControlKind::Axis : GameInputControlKind::Button;
}

double GameInputDevice::controlValue(int index) const {
    // The joystick test must come first: after close() controller_ is null as well, and a
    // controller would otherwise be read as a plain joystick.
    if (!joystick_ || index < 0 || index >= numControls_) return 0;
    if (!controller_) return joystickControlValue(index);
    return standardControlValue(order_[static_cast<size_t>(index)]);
}

double GameInputDevice::standardControlValue(StandardControl control) const {
    auto button = [this](SDL_GameControllerButton which) {
        return SDL_GameControllerGetButton(controller_, which) != 0 ? 1.0 : 0.0;
    };
    switch (control) {
        case StandardControl::DPAD_X:
            // Two buttons make one axis: right alone gives 1, left alone -1, both together 0.
            return button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        case StandardControl::DPAD_Y:
            return button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) - button(SDL_CONTROLLER_BUTTON_DPAD_UP);
        case StandardControl::NONE:
            return 0;
        default:
            break;
    }
    // The remaining values follow SDL's numbering, axes first and then buttons: 4 is the left
    // trigger, and 8 becomes button 8 - 6 = 2, which is X.
    int index = static_cast<int>(control);
    if (index < CONTROLLER_AXES) {
        return axisValue(SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(index)));
    }
    return button(static_cast<SDL_GameControllerButton>(index - CONTROLLER_AXES));
}

// Takes each group's size off the index until it falls inside one. With 2 axes and 10 buttons,
// index 14 becomes 12, then 2: hat 0, direction left. A hat held diagonally sets two bits, so two
// of its entries read 1.
double GameInputDevice::joystickControlValue(int index) const {
    if (index < numAxes_) return axisValue(SDL_JoystickGetAxis(joystick_, index));
    index -= numAxes_;
    if (index < numButtons_) return SDL_JoystickGetButton(joystick_, index) != 0 ? 1 : 0;
    index -= numButtons_;
    static constexpr Uint8 directions[HAT_DIRECTIONS] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};
    Uint8                  hat = SDL_JoystickGetHat(joystick_, index / HAT_DIRECTIONS);
    return (hat & directions[index % HAT_DIRECTIONS]) != 0 ? 1 : 0;
}

// The number is the place in the whole list, not among controls of its kind: after 2 axes the
// first button is BUTTON_2. Triggers count as axes here, and a new control order can change a
// control's id.
std::string GameInputDevice::controlId(int index) const {
    bool axis = controlKind(index) != GameInputControlKind::Button;
    return (axis ? "AXIS_" : "BUTTON_") + std::to_string(index);
}

}  // namespace keel
