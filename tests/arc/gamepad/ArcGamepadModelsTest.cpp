#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/ArcGamepadLayout.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogList.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogValueList.h"
#include "arc/input/gamepad/lists/ArcGamepadButtonList.h"
#include "arc/input/gamepad/mappings/LogitechMapping.h"
#include "arc/input/gamepad/mappings/OUYAMapping.h"
#include "arc/input/gamepad/mappings/XInputMapping.h"
#include "keel/Application.h"
#include "support/VirtualGamepad.h"

namespace {

using arc::ArcGamepadAttachment;
using arc::ArcGamepadModel;
using ID = arc::ArcGamepadInputID;

/// A pad of each supported model, as SDL presents a real one: its standard controller layout under the model's
/// product name. Read through logical inputs, every model must give the control the player pressed.
struct GamepadModels : testing::Test {
    std::shared_ptr<keel::Application>      app = lang::make<keel::Application>();
    std::shared_ptr<arc::ArcGamepadManager> manager;

    void SetUp() override {
        app->pumpEvents();
        manager = lang::make<arc::ArcGamepadManager>();
    }
    void TearDown() override {
        manager->destroy();
        app->pumpEvents();
    }
    void step() {
        app->pumpEvents();
        manager->update();
    }
};

struct Model {
    const char*          name;
    ArcGamepadModel      detected;
    ArcGamepadModel      readAs;
    ArcGamepadAttachment attachment;
    /// Whether the mapping's left stick is the d-pad (a lone Wii Remote has no stick).
    bool stickIsDPad;
};

const Model MODELS[] = {
    {"Xbox 360 Wireless Receiver", ArcGamepadModel::XINPUT, ArcGamepadModel::XINPUT, ArcGamepadAttachment::NONE, false},
    {"Wireless Controller", ArcGamepadModel::PS4, ArcGamepadModel::PS4, ArcGamepadAttachment::NONE, false},
    {"MFi Extended Gamepad", ArcGamepadModel::MFI, ArcGamepadModel::MFI, ArcGamepadAttachment::NONE, false},
    {"Logitech Dual Action", ArcGamepadModel::LOGITECH, ArcGamepadModel::XINPUT, ArcGamepadAttachment::NONE, false},
    {"OUYA Game Controller", ArcGamepadModel::OUYA, ArcGamepadModel::XINPUT, ArcGamepadAttachment::NONE, false},
    {"Nintendo RVL-CNT-01", ArcGamepadModel::WII_REMOTE, ArcGamepadModel::WII_REMOTE, ArcGamepadAttachment::NONE, true},
    {"Nintendo RVL-CNT-01", ArcGamepadModel::WII_REMOTE, ArcGamepadModel::WII_REMOTE,
     ArcGamepadAttachment::WII_NUNCHUCK, false},
    {"Nintendo RVL-CNT-01", ArcGamepadModel::WII_REMOTE, ArcGamepadModel::WII_REMOTE,
     ArcGamepadAttachment::WII_CLASSIC_CONTROLLER, false},
    {"Mayflash WiiMote PC Adapter", ArcGamepadModel::MAYFLASH_WII_REMOTE, ArcGamepadModel::MAYFLASH_WII_REMOTE,
     ArcGamepadAttachment::NONE, true},
    {"Mayflash WiiMote PC Adapter", ArcGamepadModel::MAYFLASH_WII_REMOTE, ArcGamepadModel::MAYFLASH_WII_REMOTE,
     ArcGamepadAttachment::WII_NUNCHUCK, false},
    {"Mayflash WiiMote PC Adapter", ArcGamepadModel::MAYFLASH_WII_REMOTE, ArcGamepadModel::MAYFLASH_WII_REMOTE,
     ArcGamepadAttachment::WII_CLASSIC_CONTROLLER, false},
};

std::string describe(const Model& model) {
    return std::string(model.name) + " / " + toString(model.attachment);
}

/// A virtual pad of the model, arrived, with the model's attachment; null when no gamepad follows it.
std::shared_ptr<arc::ArcGamepad> plug(GamepadModels& test, const Model& model, std::unique_ptr<VirtualGamepad>& pad) {
    pad = std::make_unique<VirtualGamepad>(model.name);
    test.app->pumpEvents();
    auto gamepad = test.manager->lastActive;
    if (gamepad) gamepad->set_attachment(model.attachment);
    return gamepad;
}

TEST_F(GamepadModels, EachModelReadsTheButtonAndTheStickThePlayerMoved) {
    for (const Model& model : MODELS) {
        std::string                     what = describe(model);
        std::unique_ptr<VirtualGamepad> pad;
        auto                            gamepad = plug(*this, model, pad);
        ASSERT_TRUE(gamepad) << what;
        EXPECT_EQ(gamepad->detectedModel, model.detected) << what;
        EXPECT_EQ(gamepad->get_model(), model.readAs) << what;

        pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
        pad->setButton(SDL_CONTROLLER_BUTTON_START, true);
        step();
        EXPECT_TRUE(gamepad->justPressed->get_A()) << what;
        EXPECT_FALSE(gamepad->justPressed->get_B()) << what;
        EXPECT_EQ(gamepad->firstJustPressedID(), ID::A) << what;
        pad->setButton(SDL_CONTROLLER_BUTTON_A, false);

        if (model.stickIsDPad) {
            pad->setButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        } else {
            pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.8);
        }
        step();
        EXPECT_TRUE(gamepad->justReleased->get_A()) << what;
        EXPECT_NEAR(gamepad->analog->value->get_LEFT_STICK_X(), model.stickIsDPad ? 1.0 : 0.8, 1e-3) << what;
        EXPECT_EQ(gamepad->analog->value->get_LEFT_STICK_Y(), 0) << what;
        // The stick's direction answers as a d-pad direction where the stick is the d-pad.
        int direction = model.stickIsDPad ? ID::DPAD_RIGHT : ID::LEFT_STICK_DIGITAL_RIGHT;
        EXPECT_TRUE(gamepad->checkStatus(direction, 2)) << what;
        pad.reset();
        app->pumpEvents();
    }
}

TEST_F(GamepadModels, TheDPadAndTheStartButtonReachTheirLogicalInputsOnEveryModelThatHasThem) {
    for (const Model& model : MODELS) {
        std::string                     what = describe(model);
        std::unique_ptr<VirtualGamepad> pad;
        auto                            gamepad = plug(*this, model, pad);
        ASSERT_TRUE(gamepad) << what;
        pad->setButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
        pad->setButton(SDL_CONTROLLER_BUTTON_START, true);
        step();
        EXPECT_TRUE(gamepad->justPressed->get_DPAD_UP()) << what;
        EXPECT_FALSE(gamepad->justPressed->get_DPAD_DOWN()) << what;
        EXPECT_EQ(gamepad->justPressed->get_START(), gamepad->mapping->getRawID(ID::START) >= 0) << what;
        pad.reset();
        app->pumpEvents();
    }
}

/// A pad's product name as the system's driver or the platform's controller database gives it, the model it is
/// taken for and the controls that then read what the player moves. Pads with two sticks, shoulders and triggers must
/// be read with all of them, and a PlayStation pad with its PS button and touch pad too.
struct RealPad {
    const char*     name;
    ArcGamepadModel model;
    /// The right stick, a shoulder button and a trigger reach their logical inputs.
    bool sticksShouldersTriggers;
    /// The mapping reads a touch pad and the PS button (the PS4 pad's).
    bool playStation;
};

const RealPad REAL_PADS[] = {
    {"Wireless Controller", ArcGamepadModel::PS4, true, true},
    {"PS4 Controller", ArcGamepadModel::PS4, true, true},
    {"Sony Interactive Entertainment Wireless Controller", ArcGamepadModel::PS4, true, true},
    // The PlayStation 5 pad and its Edge: over Bluetooth, from the platform's database and its own driver, and over
    // a cable with the maker before it.
    {"DualSense Wireless Controller", ArcGamepadModel::PS4, true, true},
    {"Sony Interactive Entertainment DualSense Wireless Controller", ArcGamepadModel::PS4, true, true},
    {"DualSense Edge Wireless Controller", ArcGamepadModel::PS4, true, true},
    {"Sony Interactive Entertainment DualSense Edge Wireless Controller", ArcGamepadModel::PS4, true, true},
    {"PS5 Controller", ArcGamepadModel::PS4, true, true},
    // Another maker's pad of the Xbox layout whose name only contains the PS4 pad's.
    {"8BitDo Ultimate Wireless Controller", ArcGamepadModel::UNKNOWN, true, false},
    {"Xbox 360 Controller", ArcGamepadModel::XINPUT, true, false},
    {"Xbox 360 Wireless Receiver", ArcGamepadModel::XINPUT, true, false},
    {"Xbox 360 Wireless Controller", ArcGamepadModel::XINPUT, true, false},
    {"Xbox Wireless Controller", ArcGamepadModel::UNKNOWN, true, false},
    {"X360 Wireless Controller", ArcGamepadModel::UNKNOWN, true, false},
    {"Xbox One Wireless Controller", ArcGamepadModel::UNKNOWN, true, false},
    {"Xbox One Controller", ArcGamepadModel::UNKNOWN, true, false},
    {"Logitech Dual Action", ArcGamepadModel::LOGITECH, true, false},
    {"Nintendo Switch Pro Controller", ArcGamepadModel::UNKNOWN, true, false},
    {"Nintendo RVL-CNT-01", ArcGamepadModel::WII_REMOTE, false, false},
    {"Nintendo RVL-CNT-01-TR", ArcGamepadModel::WII_REMOTE, false, false},
    {"Nintendo RVL-CNT-01-UC", ArcGamepadModel::UNKNOWN, true, false},
};

TEST_F(GamepadModels, RealPadNamesGiveTheirModelAndEveryControlThePadHas) {
    for (const RealPad& real : REAL_PADS) {
        auto pad = std::make_unique<VirtualGamepad>(real.name);
        app->pumpEvents();
        auto gamepad = manager->lastActive;
        ASSERT_TRUE(gamepad) << real.name;
        EXPECT_EQ(toString(gamepad->detectedModel), toString(real.model)) << real.name;
        EXPECT_EQ(gamepad->mapping->supportsPointer, real.playStation) << real.name;

        pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
        pad->setButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
        pad->setButton(SDL_CONTROLLER_BUTTON_GUIDE, true);
        pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0);
        pad->setAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.8);
        step();
        EXPECT_TRUE(gamepad->justPressed->get_A()) << real.name;
        EXPECT_EQ(gamepad->justPressed->get_LEFT_SHOULDER(), real.sticksShouldersTriggers) << real.name;
        EXPECT_NEAR(gamepad->analog->value->get_RIGHT_TRIGGER(), real.sticksShouldersTriggers ? 1.0 : 0.0, 1e-3)
            << real.name;
        EXPECT_NEAR(gamepad->analog->value->get_RIGHT_STICK_X(), real.sticksShouldersTriggers ? 0.8 : 0.0, 1e-3)
            << real.name;
        if (real.playStation) {
            EXPECT_TRUE(gamepad->justPressed->get_GUIDE()) << real.name << ": the PS button";
        }
        pad.reset();
        app->pumpEvents();
    }
}

TEST(ArcGamepadLayout, TablesThatFitTheStandardLayoutKeepItAndTablesWithSharedIndicesFitNone) {
    EXPECT_EQ(arc::ArcGamepadLayout::forMapping(*lang::make<arc::XInputMapping>()),
              std::vector<keel::StandardControl>{});
    EXPECT_EQ(arc::ArcGamepadLayout::forMapping(*lang::make<arc::LogitechMapping>()), std::nullopt);
    EXPECT_EQ(arc::ArcGamepadLayout::forMapping(*lang::make<arc::OUYAMapping>()), std::nullopt);
}

}  // namespace
