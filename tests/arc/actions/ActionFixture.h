#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/ArcState.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/input/ArcInput.h"
#include "arc/input/ArcSwipe.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/input/mouse/ArcMouseButton.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Stage.h"

/// The engine as start-up leaves it (keyboard, mouse and gamepads registered), in a hidden window, driven step by
/// step by hand: `step` moves the game's tick count on and updates the input managers, as one update step does.
struct ActionFixture : testing::Test {
    HeadlessStage                 window{416, 240};
    std::shared_ptr<arc::ArcGame> game;

    void SetUp() override {
        arc::ArcG::staticInit();
        game = lang::make<arc::ArcGame>(416, 240, nullptr, 1.0, 60, 60, true);
        window.stage->get_root()->addChild(game);
    }
    void TearDown() override {
        // A mouse button released in a step leaves a swipe, whose pooled points must go back before the pools do.
        arc::ArcG::swipes.clear();
        if (auto state = arc::ArcG::get_state()) state->destroy();
        arc::ArcG::cameras->reset();
        arc::ArcG::bitmap->reset();
        window.stage->get_root()->removeChild(game);
        arc::ArcG::inputs->destroy();
        arc::ArcG::keys = nullptr;
        arc::ArcG::mouse = nullptr;
        arc::ArcG::camera = nullptr;
        arc::ArcG::game = nullptr;
        game = nullptr;
    }

    /// One update step's input phase: a new frame time, then every registered input manager.
    void step() {
        game->ticks += 17;
        arc::ArcG::inputs->update();
    }
    /// A key edge as the stage's key event applies it (at once, before the next step).
    static void key(int code, bool down) {
        auto input = arc::ArcG::keys->getKey(code);
        if (down) {
            input->press();
        } else {
            input->release();
        }
    }
};
