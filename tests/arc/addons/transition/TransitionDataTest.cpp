/*
 * Checks what a TransitionData holds when arguments are left out or null: a white one-second fade
 * over the 416 x 240 game area. Direction and region must be fresh objects for each instance,
 * since callers may change them. The region takes its size from the game at construction, so one
 * case runs without the loop fixture.
 */
#include "arc/addons/transition/TransitionData.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "TransitionFixture.h"
#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"

namespace {

using arc::TransitionData;
using TransitionDataDefaults = transitiontest::TransitionLoop;

// ASSERT_NE returns from this helper alone: a null region is reported without being read here, but
// the calling test carries on.
void expectRegion(const TransitionData& data, double width, double height) {
    ASSERT_NE(data.region, nullptr);
    EXPECT_EQ(data.region->x, 0);
    EXPECT_EQ(data.region->y, 0);
    EXPECT_EQ(data.region->width, width);
    EXPECT_EQ(data.region->height, height);
}

TEST_F(TransitionDataDefaults, MadeWithNoArgumentsIsAWhiteOneSecondFadeOverTheGameArea) {
    auto data = lang::make<TransitionData>();
    EXPECT_EQ(data->type, "fade");
    EXPECT_EQ(data->color, 0xFFFFFFFFu);
    EXPECT_EQ(data->duration, 1.0);
    // A zero direction is what makes the fade change its alpha instead of moving a cover.
    ASSERT_NE(data->direction, nullptr);
    EXPECT_EQ(data->direction->get_x(), 0);
    EXPECT_EQ(data->direction->get_y(), 0);
    EXPECT_FALSE(data->tileData.has_value());
    expectRegion(*data, 416, 240);
    ASSERT_TRUE(data->tweenOptions.has_value()) << "a record for the fade to put its own finish into";
    EXPECT_TRUE(data->tweenOptions->onComplete == nullptr);
    EXPECT_EQ(data->tweenOptions->ease, nullptr);
    EXPECT_FALSE(data->tweenOptions->type.has_value());
    EXPECT_FALSE(data->tweenOptions->startDelay.has_value());
    data->destroy();
}

TEST_F(TransitionDataDefaults, NullArgumentsTakeTheDefaultsAndEveryObjectGetsItsOwnPointAndRectangle) {
    auto first = lang::make<TransitionData>(std::nullopt, 0xFF000000, 0.5, nullptr, std::nullopt, nullptr);
    auto second = lang::make<TransitionData>();
    EXPECT_EQ(first->type, "fade") << "a null kind is a fade";
    EXPECT_EQ(first->color, 0xFF000000u);
    EXPECT_EQ(first->duration, 0.5);
    expectRegion(*first, 416, 240);
    EXPECT_NE(first->direction, second->direction);
    EXPECT_NE(first->region, second->region);
    // Writing through the first object would show up in the second if the defaults were shared.
    first->direction->set_x(1);
    first->region->width = 10;
    EXPECT_EQ(second->direction->get_x(), 0) << "changing one object's defaults leaves the other's alone";
    EXPECT_EQ(second->region->width, 416);
    first->destroy();
    second->destroy();
}

// Uses no fixture, so no game is started and width and height are still 0.
TEST(TransitionDataBeforeTheGame, TheDefaultRegionIsTheGameSizeWhenMadeSoEmptyBeforeTheGameStarts) {
    arc::ArcG::staticInit();
    auto data = lang::make<TransitionData>();
    expectRegion(*data, 0, 0);
    data->destroy();
}

}  // namespace
