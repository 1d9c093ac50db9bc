#pragma once

#include <gtest/gtest.h>

#include "arc/ArcG.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "dais/net/SharedObject.h"
#include "game/Reg.h"
#include "support/EngineFixture.h"
#include "support/TempStorage.h"

namespace gametest {

/// The engine's statics as this game sets them, the graphic cache, save files in a temporary directory and the
/// game's statics at their start values, so every test starts like a new run.
class GameFixture : public arc::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        arc::ArcG::bitmap = lang::make<arc::BitmapFrontEnd>();
        game::Reg::staticInit();
    }
    void TearDown() override {
        game::Reg::staticInit();
        arc::ArcG::bitmap->reset();
        arc::ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }

    /// What a new start of the program sees: the files on disk, nothing of this run in memory.
    void restart() {
        dais::SharedObject::unloadAll();
        game::Reg::staticInit();
    }

    TempStorage storage;
};

}  // namespace gametest
