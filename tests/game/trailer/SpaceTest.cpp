#include "game/trailer/Space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/SignalFrontEnd.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/math/ArcPoint.h"
#include "game/GameLoopFixture.h"
#include "game/helpers/effects/BGScroller.h"
#include "lang/Class.h"

using arc::ArcG;
using arc::ArcKey;
using game::helpers::effects::BGScroller;
using game::trailer::Space;

namespace {

/// The trailer scene made by its class name, as the only way to reach it, and shown on the real loop.
class TrailerScene : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        // The count outlives the fixture: the engine's signals stay until the next run is set up.
        ArcG::signals->postUpdate->add(lang::detached([count = updates] { ++*count; }));
        const lang::Class* made = lang::Class::byName(lang::Class::of<Space>().name());
        ASSERT_NE(made, nullptr);
        ArcG::switchState(made->createAs<arc::ArcState>());
        step();
        scene = std::dynamic_pointer_cast<Space>(ArcG::get_state());
    }
    std::shared_ptr<BGScroller> layer(int index) const {
        return std::dynamic_pointer_cast<BGScroller>(scene->at(index));
    }
    /// Whether the layer's copies, each as high as its image, leave no row of the 240-pixel game uncovered. Each
    /// copy moves on its own, so their edges may drift apart by far less than a pixel.
    static bool coversTheScreen(const BGScroller& layer) {
        std::vector<std::pair<double, double>> spans;
        for (int i = 0; i < layer.length; ++i) {
            auto copy = layer.at(i);
            spans.emplace_back(copy->get_y(), copy->get_y() + copy->get_height());
        }
        std::sort(spans.begin(), spans.end());
        double covered = 0;
        for (const auto& [top, bottom] : spans) {
            if (top > covered + 1e-6) break;
            covered = std::max(covered, bottom);
        }
        return covered >= 240 - 1e-6;
    }

    std::shared_ptr<Space> scene;
    std::shared_ptr<int>   updates = std::make_shared<int>(0);
};

TEST_F(TrailerScene, AHalfSeenBackLayerAndAnOpaqueFrontLayerOfSpaceScrollUp) {
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->length, 2);
    auto back = layer(0), front = layer(1);
    ASSERT_TRUE(back && front) << "the back layer is drawn first, the front one over it";
    EXPECT_EQ(back->get__asset(), "assets/images/bg.png");
    EXPECT_EQ(front->get__asset(), "assets/images/bg2.png");
    ASSERT_EQ(back->length, 2) << "an 832 x 480 image covers the 240-pixel game with one more copy";
    ASSERT_EQ(front->length, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back->at(i)->get_alpha(), 0.5);
        EXPECT_EQ(front->at(i)->get_alpha(), 1.0);
    }

    const double backStart = back->at(0)->get_y(), frontStart = front->at(0)->get_y();
    const int    before = *updates;
    steps(120);
    const double seconds = (*updates - before) / 60.0;
    ASSERT_GT(seconds, 1.9);
    EXPECT_NEAR(back->at(0)->get_y(), backStart - 50 * seconds, 1e-6);
    EXPECT_NEAR(front->at(0)->get_y(), frontStart - 80 * seconds, 1e-6);
    EXPECT_NEAR(back->at(1)->get_y() - back->at(0)->get_y(), 480, 1e-6) << "the copies stay edge to edge";
    EXPECT_EQ(back->at(0)->get_x(), 0);
}

TEST_F(TrailerScene, BothLayersWrapWithoutAGapAndNoKeyOrTimerLeavesTheScene) {
    ASSERT_NE(scene, nullptr);
    auto back = layer(0), front = layer(1);
    ASSERT_TRUE(back && front);
    double lowestBack = 0, lowestFront = 0;
    // Past the first wrap of both layers: the front one after 6 s, the back one after 9.6 s.
    for (int i = 0; i < 660; ++i) {
        if (i % 60 == 0) {
            for (int code : {ArcKey::ESCAPE, ArcKey::C, ArcKey::X, ArcKey::ENTER, ArcKey::SPACE}) key(code, true);
        }
        if (i % 60 == 1) {
            for (int code : {ArcKey::ESCAPE, ArcKey::C, ArcKey::X, ArcKey::ENTER, ArcKey::SPACE}) key(code, false);
        }
        step();
        ASSERT_TRUE(coversTheScreen(*back)) << "step " << i;
        ASSERT_TRUE(coversTheScreen(*front)) << "step " << i;
        lowestBack = std::min({lowestBack, back->at(0)->get_y(), back->at(1)->get_y()});
        lowestFront = std::min({lowestFront, front->at(0)->get_y(), front->at(1)->get_y()});
    }
    EXPECT_GT(back->at(0)->get_y(), 0) << "the first copy of the back layer went round to below the screen";
    EXPECT_GT(lowestBack, -480);
    EXPECT_GT(lowestFront, -480);
    EXPECT_EQ(ArcG::get_state(), scene);
}

}  // namespace
