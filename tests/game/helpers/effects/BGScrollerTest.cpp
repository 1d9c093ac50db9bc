/*
 * Checks how a background scroller lays copies of one image side by side, moves them and wraps
 * them round the screen. Each test builds a scroller through the fixture, which keeps it for
 * teardown, then calls update with a time in seconds and reads the positions of the copies. Images
 * of chosen sizes are put into the graphic cache first, so that the tile count and the wrap points
 * can be worked out by hand.
 */
#include "game/helpers/effects/BGScroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/graphics/ArcGraphic.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/BitmapData.h"
#include "game/GameFixture.h"
#include "lang/Error.h"

using game::helpers::effects::BGScroller;
using game::helpers::effects::Type;

namespace gametest {
namespace {

class BGScrollerTest : public GameFixture {
protected:
    void TearDown() override {
        for (auto& s : scrollers) s->destroy();
        GameFixture::TearDown();
    }
    std::shared_ptr<BGScroller> scroller(const std::string& asset, Type type, double vx, double vy) {
        auto s = lang::make<BGScroller>(asset, type, vx, vy);
        scrollers.push_back(s);
        return s;
    }
    /// An image of that size in the graphic cache under `key`.
    static std::string image(const std::string& key, int width, int height) {
        // The key is returned so that the call can stand directly in the place of an asset path.
        arc::ArcG::bitmap->add(lang::make<dais::BitmapData>(width, height), false, key);
        return key;
    }
    static std::vector<double> ys(BGScroller& s) {
        std::vector<double> out;
        for (int i = 0; i < s.length; ++i) out.push_back(s.at(i)->get_y());
        return out;
    }

    std::vector<std::shared_ptr<BGScroller>> scrollers;
};

TEST_F(BGScrollerTest, TheLevelBackgroundScrollsUpAndWrapsBelowTheScreen) {
    auto bg = scroller("assets/images/bg.png", Type::VERTICAL, 0, -3);
    ASSERT_EQ(bg->length, 2) << "a 480-pixel image covers 240 with one extra copy";
    EXPECT_EQ(ys(*bg), (std::vector<double>{0, 480}));
    for (int i = 0; i < bg->length; ++i) EXPECT_EQ(bg->at(i)->scrollFactor->get_y(), 0);
    // At -3 pixels per second, 10 seconds move both copies by -30, and the next 150 by -450: the
    // first arrives at -480 and wraps, the second goes from 450 to 0.
    bg->update(10);
    EXPECT_EQ(ys(*bg), (std::vector<double>{-30, 450}));
    bg->update(150);
    EXPECT_EQ(ys(*bg), (std::vector<double>{240, 0})) << "the copy that reached -480 is put at the game height";
}

TEST_F(BGScrollerTest, CopiesFollowTheImageHeightAndOnlyTheAxisComponentMoves) {
    auto tall = scroller(image("hundred", 50, 100), Type::HORIZONTAL, 0, -3);
    // 240 / 100 rounds up to 3, and one extra copy makes 4, though the copies are then spaced by
    // the image width of 50.
    EXPECT_EQ(tall->get__numTiles(), 3);
    EXPECT_EQ(tall->length, 4);
    std::vector<double> xs;
    for (int i = 0; i < tall->length; ++i) xs.push_back(tall->at(i)->get_x());
    EXPECT_EQ(xs, (std::vector<double>{0, 50, 100, 150}));
    tall->update(5);
    EXPECT_EQ(tall->at(1)->get_x(), 50) << "a horizontal scroller ignores vertical velocity";
    EXPECT_EQ(tall->at(1)->get_y(), 0);

    auto right = scroller(image("strip", 16, 240), Type::HORIZONTAL, 8, 0);
    // One second at 8 pixels per second takes 408 to 416, the game width, and the copy restarts
    // one image width left of the screen, at -16.
    right->at(0)->set_x(408);
    right->update(1);
    EXPECT_EQ(right->at(0)->get_x(), -16) << "reaching the width exactly wraps";
}

TEST_F(BGScrollerTest, AnImageWithoutHeightIsRefused) {
    EXPECT_THROW(scroller(image("flat", 16, 0), Type::VERTICAL, 0, -3), lang::Error);
}

}  // namespace
}  // namespace gametest
