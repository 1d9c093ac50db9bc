#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/ArcState.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/input/ArcSwipe.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "keel/WindowHandler.h"

/// The engine started in a hidden 416 x 240 window: a game of that size at zoom 1, so game and window pixels
/// agree, with `ArcG::mouse` as start-up made it (listening to the window's stage, its cursor in the game's input
/// layer) and the default camera `camera`.
struct InputFixture : testing::Test {
    HeadlessStage                   window{416, 240};
    std::shared_ptr<dais::Stage>    stage = window.stage;
    std::shared_ptr<arc::ArcGame>   game;
    std::shared_ptr<arc::ArcMouse>  mouse;
    std::shared_ptr<dais::Sprite>   container;
    std::shared_ptr<arc::ArcCamera> camera;

    void SetUp() override {
        arc::ArcG::staticInit();
        game = lang::make<arc::ArcGame>(416, 240, nullptr, 1.0, 60, 60, true);
        stage->get_root()->addChild(game);
        mouse = arc::ArcG::mouse;
        container = game->get_inputContainer();
        camera = arc::ArcG::camera;
    }
    void TearDown() override {
        arc::ArcG::swipes.clear();
        if (auto state = arc::ArcG::get_state()) state->destroy();
        arc::ArcG::cameras->reset();
        arc::ArcG::bitmap->reset();
        stage->get_root()->removeChild(game);
        arc::ArcG::inputs->destroy();
        arc::ArcG::keys = nullptr;
        arc::ArcG::mouse = nullptr;
        arc::ArcG::camera = nullptr;
        arc::ArcG::game = nullptr;
        mouse = nullptr;
        camera = nullptr;
        game = nullptr;
    }

    /// The window is measured again at twice the game's size: the scale mode's factors become 2.
    void doubleTheWindow() { arc::ArcG::resizeGame(832, 480); }

    /// The platform's pointer event at window pixels (x, y).
    void pointer(keel::MouseAction action, double x = 0, double y = 0,
                 keel::MouseButton button = keel::MouseButton::Left, int delta = 0) {
        keel::MouseInput input;
        input.action = action;
        input.button = button;
        input.x = x;
        input.y = y;
        input.delta = delta;
        stage->onMouse(input);
    }
    /// One game step of the mouse, then the end of the step that empties the swipes (returned).
    std::vector<std::shared_ptr<arc::ArcSwipe>> step() {
        mouse->update();
        auto swipes = arc::ArcG::swipes;
        arc::ArcG::swipes.clear();
        return swipes;
    }
};
