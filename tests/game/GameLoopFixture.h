#pragma once

#include "arc/system/LoopFixture.h"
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
        arc::ArcTween::globalManager = nullptr;
        game::Reg::staticInit();
    }
    /// One update step of the game (1/60 s).
    void step() { frame(17); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
    }
};

}  // namespace gametest
