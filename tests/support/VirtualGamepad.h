#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "keel/input/GameInputDevices.h"

/// A game controller that exists only inside SDL, so the whole platform path runs without hardware. It arrives in
/// SDL's device list when made and leaves when detached or destroyed; both reach the game-input list with the next
/// event pump. Values set here also take effect at the next pump.
///
/// Controls are named by SDL's standard controller layout; the helper finds the joystick control behind each through
/// whatever mapping SDL chose for the name (SDL knows some product names and lays them out its own way).
class VirtualGamepad {
public:
    explicit VirtualGamepad(const std::string& name = "Veltrane Test Pad") : name_(name) {
        // SDL drops pad input while no window of the program has focus, and a hidden test window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        keel::GameInputDevices::init();
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.axis_mask = (1u << desc.naxes) - 1;
        desc.button_mask = (1u << desc.nbuttons) - 1;
        desc.name = name_.c_str();
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        controller_ = SDL_GameControllerOpen(index);
        EXPECT_NE(controller_, nullptr) << SDL_GetError();
        joystick_ = SDL_GameControllerGetJoystick(controller_);
        instanceId_ = SDL_JoystickInstanceID(joystick_);
        // Everything at rest, whichever joystick axes SDL's mapping put the sticks and triggers on (SDL starts the
        // axes it takes for triggers at their lowest value).
        for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
            setAxis(static_cast<SDL_GameControllerAxis>(axis), 0);
    }
    ~VirtualGamepad() { detach(); }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    /// -1 to 1 for a stick axis (negative y up), 0 to 1 for a trigger.
    void setAxis(SDL_GameControllerAxis axis, double value) {
        SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(controller_, axis);
        ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_AXIS);
        bool   trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        double raw = trigger ? -32768 + value * 65535 : value * 32767;
        SDL_JoystickSetVirtualAxis(joystick_, bind.value.axis,
                                   static_cast<Sint16>(std::lround(std::clamp(raw, -32768.0, 32767.0))));
    }
    void setButton(SDL_GameControllerButton button, bool down) {
        SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(controller_, button);
        if (bind.bindType == SDL_CONTROLLER_BINDTYPE_HAT) {
            Uint8 mask = hats_[bind.value.hat.hat];
            mask = down ? (mask | bind.value.hat.hat_mask) : (mask & ~bind.value.hat.hat_mask);
            hats_[bind.value.hat.hat] = mask;
            SDL_JoystickSetVirtualHat(joystick_, bind.value.hat.hat, mask);
            return;
        }
        ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);
        SDL_JoystickSetVirtualButton(joystick_, bind.value.button, down ? 1 : 0);
    }
    /// Takes the pad out of SDL's list; a second call does nothing.
    void detach() {
        if (!controller_) return;
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instanceId_) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
    int                instanceId() const { return instanceId_; }
    const std::string& name() const { return name_; }

private:
    std::string         name_;
    SDL_GameController* controller_ = nullptr;
    SDL_Joystick*       joystick_ = nullptr;
    int                 instanceId_ = -1;
    Uint8               hats_[4] = {};
};
