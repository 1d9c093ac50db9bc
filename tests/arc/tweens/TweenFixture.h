#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "support/EngineFixture.h"

namespace arc::test {

/// A fresh global tween manager (stepped by hand with `step`), a journal for callbacks and sprites that are
/// destroyed afterwards.
class TweenFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
        manager = lang::make<ArcTweenManager>();
        ArcTween::globalManager = manager;
    }

    void TearDown() override {
        manager->clear();
        manager->destroy();
        ArcTween::globalManager = nullptr;
        for (auto& s : sprites) s->destroy();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }

    /// `times` manager updates of `elapsed` seconds each.
    void step(double elapsed, int times = 1) {
        for (int i = 0; i < times; ++i) manager->update(elapsed);
    }

    /// A callback that writes "name" (and the tween's scale when asked) into the journal.
    TweenCallback note(const std::string& name) {
        return lang::detached([this, name](ArcTween*) { journal.push_back(name); });
    }

    std::shared_ptr<ArcSprite> sprite(double x = 0, double y = 0) {
        auto s = lang::make<ArcSprite>(x, y);
        sprites.push_back(s);
        return s;
    }

    bool listed(const std::shared_ptr<ArcTween>& tween) const {
        const auto& tweens = manager->get_tweens();
        return std::find(tweens.begin(), tweens.end(), tween) != tweens.end();
    }

    std::shared_ptr<ArcTweenManager>        manager;
    std::vector<std::string>                journal;
    std::vector<std::shared_ptr<ArcSprite>> sprites;
};

}  // namespace arc::test
