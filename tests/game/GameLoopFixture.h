#pragma once

#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/system/LoopFixture.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/tweens/ArcTween.h"
#include "game/Reg.h"

namespace gametest {

/// The real engine loop on a headless window (see `looptest::LoopFixture`) with the game's statics at their start
/// values, so every test starts like a new run.
class GameLoopFixture : public looptest::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        game::Reg::staticInit();
    }
    void TearDown() override {
        LoopFixture::TearDown();
        // The game's action manager listens to engine signals; it goes with this run, not at program exit.
        arc::ArcG::inputs->destroy();
        arc::ArcG::inputs->list.clear();
        arc::ArcTween::globalManager = nullptr;
        game::Reg::staticInit();
    }
    /// One update step of the game (1/60 s).
    void step() { frame(17); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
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
    /// Pressed in one step, released in the next.
    void tap(int code) {
        key(code, true);
        step();
        key(code, false);
        step();
    }
};

}  // namespace gametest
