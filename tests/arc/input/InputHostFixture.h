#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "arc/ArcG.h"
#include "arc/input/ArcInputHost.h"
#include "arc/input/ArcSwipe.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/lang/Object.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "keel/WindowHandler.h"

/// A stage without a window, `ArcG::mouse` listening to it, and the engine's camera, scale and clock stood in
/// for: the default camera is `view`, other cameras are looked up in `cameras` by address.
struct InputHostFixture : testing::Test {
    std::shared_ptr<dais::Stage>                                   stage = arc::make<dais::Stage>(832, 480);
    std::shared_ptr<dais::Sprite>                                  container = arc::make<dais::Sprite>();
    arc::ArcInputHost::CameraView                                  view;
    std::map<const arc::ArcCamera*, arc::ArcInputHost::CameraView> cameras;
    double                                                         scale = 1;
    int                                                            ticks = 0;
    std::shared_ptr<arc::ArcMouse>                                 mouse;

    void SetUp() override {
        view.width = 416;
        view.height = 240;
        arc::ArcInputHost::camera = [this](const arc::ArcCamera* c) { return c ? cameras.at(c) : view; };
        arc::ArcInputHost::scaleX = [this] { return scale; };
        arc::ArcInputHost::scaleY = [this] { return scale; };
        arc::ArcInputHost::gameMouseX = [this] { return stage->get_root()->get_mouseX(); };
        arc::ArcInputHost::gameMouseY = [this] { return stage->get_root()->get_mouseY(); };
        arc::ArcInputHost::ticks = [this] { return ticks; };
        arc::ArcInputHost::postGameStart = arc::make<arc::ArcSignal0>();
        mouse = arc::make<arc::ArcMouse>(container, stage);
        arc::ArcG::mouse = mouse;
    }
    void TearDown() override {
        arc::ArcG::swipes.clear();
        if (arc::ArcG::mouse) arc::ArcG::mouse->destroy();
        arc::ArcG::mouse = nullptr;
        mouse = nullptr;
        arc::ArcInputHost::reset();
    }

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
