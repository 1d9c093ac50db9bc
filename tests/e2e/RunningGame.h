#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/ArcState.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "dais/HeadlessStage.h"
#include "keel/Clock.h"
#include "lang/Class.h"

namespace e2e {

/// A state that lets the test look at the engine in each of its update steps.
class ProbeState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "e2e.ProbeState";
    /// Called in every update step of every probe state, with the state.
    static inline std::function<void(ProbeState&)> onStep;
    std::string                                    name = "first";

    void update(double elapsed) override {
        arc::ArcState::update(elapsed);
        if (onStep) onStep(*this);
    }
};

/// The engine running in a hidden window on a clock that moves only with the frames: a game of `width` x `height`
/// at `zoom` starting at a probe state. Every frame comes 17 ms after the previous one, so each runs one step.
class RunningGame : public testing::Test {
protected:
    void start(int windowWidth, int windowHeight, int width, int height, double zoom) {
        keel::Clock::install(clock);
        arc::ArcG::staticInit();
        window = std::make_unique<HeadlessStage>(windowWidth, windowHeight);
        game = lang::make<arc::ArcGame>(width, height, &lang::Class::of<ProbeState>(), zoom, 60, 60, true);
        window->stage->get_root()->addChild(game);
    }
    void TearDown() override {
        ProbeState::onStep = nullptr;
        if (auto state = arc::ArcG::get_state()) state->destroy();
        arc::ArcG::cameras->reset();
        arc::ArcG::bitmap->reset();
        window->stage->get_root()->removeChild(game);
        arc::ArcG::inputs->destroy();
        arc::ArcG::keys = nullptr;
        arc::ArcG::mouse = nullptr;
        arc::ArcG::camera = nullptr;
        arc::ArcG::game = nullptr;
        game = nullptr;
        window.reset();
        keel::Clock::install(nullptr);
    }

    /// Pending platform events, then `count` frames.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->advance(17);
            window->application->runFrames(1);
        }
    }
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    std::shared_ptr<keel::ManualClock> clock = std::make_shared<keel::ManualClock>(0);
    std::unique_ptr<HeadlessStage>     window;
    std::shared_ptr<arc::ArcGame>      game;
};

}  // namespace e2e
