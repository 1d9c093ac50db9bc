#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadButton.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "keel/Application.h"
#include "support/VirtualGamepad.h"

/// A gamepad manager following a virtual pad (`pad`, its gamepad `gamepad`), and an application whose event pump
/// delivers SDL's device changes and values. `step` is one engine step of the manager.
class GamepadFixture : public testing::Test {
protected:
    void SetUp() override {
        app->pumpEvents();
        manager = lang::make<arc::ArcGamepadManager>();
        pad = std::make_unique<VirtualGamepad>();
        app->pumpEvents();
        gamepad = manager->lastActive;
        ASSERT_TRUE(gamepad);
        ASSERT_EQ(gamepad->get_name(), pad->name());
    }
    void TearDown() override {
        manager->destroy();
        pad.reset();
        app->pumpEvents();
    }

    /// Pending platform events (and the pad's new values), then the manager's update.
    void step() {
        app->pumpEvents();
        manager->update();
    }
    int state(int rawID) const {
        auto* button = rawID < static_cast<int>(gamepad->buttons.size()) ? gamepad->buttons[rawID].get() : nullptr;
        return button ? button->current : -99;
    }

    std::shared_ptr<keel::Application>      app = lang::make<keel::Application>();
    std::shared_ptr<arc::ArcGamepadManager> manager;
    std::unique_ptr<VirtualGamepad>         pad;
    std::shared_ptr<arc::ArcGamepad>        gamepad;
};
