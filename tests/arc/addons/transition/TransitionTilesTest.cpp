/*
 * Tests the tile effect at three levels: the grid it lays over the region, the delay after which
 * each tile starts, and the frames a tile plays until it rests. Most tests build an effect from
 * settings, read its tiles through the access struct and then drive tiles or effect by hand with
 * chosen time steps. Finishing depends on a timer run by the game loop, so the test of the whole
 * effect steps the loop as well. The last test draws a tile and reads pixels back from the window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TransitionFixture.h"
#include "TransitionTestAccess.h"
#include "arc/addons/transition/ArcTransitionSprite.h"
#include "arc/addons/transition/TransitionGraphics.h"
#include "arc/addons/transition/TransitionTiles.h"
#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcRect.h"

namespace {

using arc::ArcTransitionSprite;
using arc::TransitionStatus;
using transitiontest::settings;
using TransitionTileGrid = transitiontest::TransitionLoop;

// Lists the tiles in the order the group holds them, which the tests use as row-by-row grid
// positions. The static cast holds because the group is typed to this sprite class.
std::vector<std::shared_ptr<ArcTransitionSprite>> tilesOf(arc::TransitionTiles& effect) {
    std::vector<std::shared_ptr<ArcTransitionSprite>> tiles;
    for (const auto& member : *arc::TransitionTestAccess::tiles(effect)->get_members()) {
        tiles.push_back(std::static_pointer_cast<ArcTransitionSprite>(member));
    }
    return tiles;
}

/// Whether a started tile changes its picture once `delay` seconds, and not a nanosecond less, have been counted.
bool startsAfter(const std::shared_ptr<ArcTransitionSprite>& tile, double delay) {
    // Resting at EMPTY first makes the later change to IN mark the moment the delay ran out.
    tile->setStatus(TransitionStatus::EMPTY);
    tile->start(TransitionStatus::IN);
    if (delay > 0) {
        tile->update(delay - 1e-9);
        if (tile->status != TransitionStatus::EMPTY) return false;
    }
    // Together with the first update this counts 1e-9 s more than the delay, which absorbs
    // rounding in the computed spacing. A tile without delay must start even on an update of 0 s.
    tile->update(delay > 0 ? 2e-9 : 0);
    return tile->status == TransitionStatus::IN;
}

// With the default duration of 1 s, the delays between tiles read directly as fractions of a
// second.
std::shared_ptr<arc::TransitionData> regionSettings(double width, double height, double dx, double dy,
                                                    double duration = 1) {
    auto data = settings("tiles", duration, dx, dy);
    data->region->set(0, 0, width, height);
    return data;
}

TEST_F(TransitionTileGrid, TheGridCoversTheRegionAlongTheDirection) {
    struct Case {
        double width, height, dx, dy;
        int    columns, rows;
        double firstX, firstY, lastX, lastY;
    };
    // A partly covered column or row still gets tiles: 850 / 32 = 26.6 makes 27 columns. A
    // negative direction starts at the far edge and runs backwards, so the first x is 850 - 32 =
    // 818 and the last is 818 - 26 * 32 = -14. In the same way a height of 70 makes 3 rows, from y
    // = 38 up to 38 - 2 * 32 = -26.
    for (const Case& c : {Case{416, 240, 1, 0, 13, 8, 0, 0, 384, 224}, Case{850, 64, 1, 0, 27, 2, 0, 0, 832, 32},
                          Case{850, 64, -1, 0, 27, 2, 818, 0, -14, 32}, Case{64, 70, 0, -1, 2, 3, 0, 38, 32, -26},
                          Case{64, 64, 0, 1, 2, 2, 0, 0, 32, 32}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.dx << "," << c.dy);
        auto effect = lang::make<arc::TransitionTiles>(regionSettings(c.width, c.height, c.dx, c.dy));
        auto tiles = tilesOf(*effect);
        ASSERT_EQ(int(tiles.size()), c.columns * c.rows);
        EXPECT_EQ(tiles.front()->get_x(), c.firstX);
        EXPECT_EQ(tiles.front()->get_y(), c.firstY);
        EXPECT_EQ(tiles.back()->get_x(), c.lastX);
        EXPECT_EQ(tiles.back()->get_y(), c.lastY);
        // Each case has at least two columns, so the second tile must still lie in the first row.
        EXPECT_EQ(tiles[1]->get_y(), c.firstY) << "row by row";
        EXPECT_EQ(arc::TransitionTestAccess::isCenter(*effect), false);
        effect->destroy();
    }
}

TEST_F(TransitionTileGrid, DelaysAreSpacedByTheDurationOverTheLongerSideAndScaleWithTheDirection) {
    struct Case {
        double dx, dy;
        // Tile 25 is column 25 of row 0, and the last tile is column 25 of row 14. Direction (1,
        // 1) gives delays of 25/26 and (25 + 14)/26 = 39/26 s, and a direction of 2 doubles the
        // delay. For (0, -1) the size of the component counts, giving 0 and 14/26, and a NaN
        // component counts as 0.
        double lastColumnFirstRow, lastTile;
    };
    // 832 x 480 with 32-pixel tiles: 26 x 15, spacing 1/26 s.
    for (const Case& c :
         {Case{1, 0, 25.0 / 26, 25.0 / 26}, Case{1, 1, 25.0 / 26, 39.0 / 26}, Case{2, 0, 50.0 / 26, 50.0 / 26},
          Case{0, 0, 0, 0}, Case{0, -1, 0, 14.0 / 26}, Case{std::nan(""), 1, 0, 14.0 / 26}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        auto effect = lang::make<arc::TransitionTiles>(regionSettings(832, 480, c.dx, c.dy));
        auto tiles = tilesOf(*effect);
        ASSERT_EQ(tiles.size(), 390u);
        EXPECT_TRUE(startsAfter(tiles[25], c.lastColumnFirstRow));
        EXPECT_TRUE(startsAfter(tiles.back(), c.lastTile));
        // The centre mark is set only when both components are 0; the NaN case has dy = 1 and so
        // stays unmarked.
        EXPECT_EQ(arc::TransitionTestAccess::isCenter(*effect), c.dx == 0 && c.dy == 0);
        effect->destroy();
    }
}

TEST_F(TransitionTileGrid, TheTileRecordDecidesImageSizeAndRate) {
    auto data = settings("tiles");
    auto effect = lang::make<arc::TransitionTiles>(data);
    ASSERT_TRUE(data->tileData) << "filled into the settings";
    EXPECT_TRUE(data->tileData->asset.isNull());
    EXPECT_EQ(data->tileData->width, 32);
    EXPECT_EQ(data->tileData->height, 32);
    // The rate stays unset in the record although the animation below runs at 40, so this fallback
    // is applied without being written back, unlike the size.
    EXPECT_FALSE(data->tileData->frameRate);
    auto tile = tilesOf(*effect).front();
    EXPECT_EQ(tile->frameWidth, 32);
    EXPECT_EQ(tile->get_numFrames(), 17);
    EXPECT_EQ(tile->animation->getByName("in")->get_frameRate(), 40);
    EXPECT_EQ(tile->scrollFactor->get_x(), 1) << "its group's, until the effect is fixed to the screen";
    effect->scrollFactor->set(0, 0);
    EXPECT_EQ(tile->scrollFactor->get_x(), 0) << "passed on through the tile group";
    EXPECT_EQ(tile->get_color() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(tile->get_graphic()->persist) << "kept in the cache after the transition";
    effect->destroy();

    auto wide = settings("tiles");
    // A null asset selects the built-in image while size and rate come from the record: a region
    // of 128 x 32 with tiles of 64 x 32 makes two tiles in one row.
    wide->tileData = arc::TileData{nullptr, 64, 32, 20};
    wide->region->set(0, 0, 128, 32);
    effect = lang::make<arc::TransitionTiles>(wide);
    auto tiles = tilesOf(*effect);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1]->get_x(), 64) << "the grid steps by the record's width";
    EXPECT_EQ(tiles[1]->frameWidth, 32) << "the built-in image keeps its own size";
    EXPECT_EQ(tiles[1]->animation->getByName("out")->get_frameRate(), 20);
    effect->destroy();
}

TEST_F(TransitionTileGrid, ATileSizeOfNothingTakesTheDefaultInsteadOfEndlessTiles) {
    // Steps of 0 or less would never get across the region. Unset, zero and negative sides all
    // fall back to 32, so 64 x 64 gets 2 x 2 tiles.
    for (std::optional<double> side : {std::optional<double>(), std::optional<double>(0), std::optional<double>(-16)}) {
        auto data = settings("tiles");
        data->tileData = arc::TileData{lang::make<arc::GraphicTransTileSquare>(), side, side, std::nullopt};
        data->region->set(0, 0, 64, 64);
        auto effect = lang::make<arc::TransitionTiles>(data);
        auto tiles = tilesOf(*effect);
        ASSERT_EQ(tiles.size(), 4u);
        EXPECT_EQ(tiles[1]->get_x(), 32);
        EXPECT_EQ(tiles[1]->frameWidth, 32);
        effect->destroy();
    }
}

TEST_F(TransitionTileGrid, TilesPlayTheirFramesInOrderAndRestAtTheEnd) {
    auto             tile = lang::make<ArcTransitionSprite>(0, 0, 0.05);
    auto             frames = [&](const std::string& name) { return *tile->animation->getByName(name)->frames; };
    // Frames 0 and 16 are left out of the moving animations because they are the resting pictures
    // "empty" and "full".
    std::vector<int> in{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(frames("in"), in);
    EXPECT_EQ(frames("out"), std::vector<int>(in.rbegin(), in.rend()));
    EXPECT_EQ(frames("empty"), std::vector<int>{0});
    EXPECT_EQ(frames("full"), std::vector<int>{16});
    EXPECT_EQ(tile->status, TransitionStatus::FULL);

    tile->setStatus(TransitionStatus::EMPTY);
    tile->start(TransitionStatus::IN);
    tile->update(0.03);
    EXPECT_EQ(tile->status, TransitionStatus::EMPTY) << "the delay has not passed";
    // The two updates add up to 0.06 s, past the delay of 0.05 s.
    tile->update(0.03);
    EXPECT_EQ(tile->status, TransitionStatus::IN);
    int updates = 0;
    // The limit of 30 turns a tile that never comes to rest into a failed check instead of an
    // endless loop.
    for (; updates < 30 && tile->status == TransitionStatus::IN; ++updates) tile->update(1.0 / 40);
    EXPECT_EQ(tile->status, TransitionStatus::FULL);
    // 15 frames at 40 per second; a frame is left only once more than its 1/40 s has been counted, so updates of
    // exactly 1/40 s leave one frame per update from the second update on, and the end comes with the 16th.
    EXPECT_EQ(updates, 16);
    EXPECT_EQ(tile->animation->get_frameIndex(), 16);

    tile->start(7);
    tile->update(0.06);
    EXPECT_EQ(tile->status, TransitionStatus::OUT) << "a status outside the five uncovers, so the tile comes to rest";
    for (int i = 0; i < 30 && tile->status == TransitionStatus::OUT; ++i) tile->update(1.0 / 40);
    EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
    tile->destroy();

    auto unstarted = lang::make<ArcTransitionSprite>(0, 0, 0.01);
    // The delay runs from construction; with no start to name a status, the tile ends up at NONE.
    unstarted->update(0.02);
    EXPECT_EQ(unstarted->status, TransitionStatus::NONE) << "counts its delay without a start";
    unstarted->destroy();
}

TEST_F(TransitionTileGrid, TheEffectFinishesOnceEveryTileRestsAtTheEnd) {
    // A region of 64 x 32 makes two tiles in a row, and 0.1 s over two columns puts 0.05 s between
    // them.
    auto effect = lang::make<arc::TransitionTiles>(regionSettings(64, 32, 1, 0, 0.1));
    int  finishes = 0;
    effect->finishCallback = lang::detached([&] { ++finishes; });
    effect->setStatus(TransitionStatus::FULL);
    effect->start(7);
    // Updated twice per step as in the substate: the second tile waits 0.05 s, then "out" plays 15 frames at 40.
    int steps = 0;
    // The effect is not added to a state, so the test updates it by hand; the loop step is still
    // needed to run the timer that ends it.
    while (!effect->finished && steps < 100) {
        effect->update(1.0 / 60);
        effect->update(1.0 / 60);
        step();
        ++steps;
    }
    EXPECT_TRUE(effect->finished);
    EXPECT_EQ(finishes, 1);
    for (const auto& tile : tilesOf(*effect)) EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
    // The second tile's delay of 0.05 s is reached by its third update of 1/60 s, which plays "out"; more than
    // 15 x 1/40 s must then be counted to end it, 23 updates: the 26th update, in step 13, finds every tile at
    // rest, and the finish timer completes in the loop's timer update that follows within that step.
    EXPECT_EQ(steps, 13);
    effect->destroy();
}

TEST_F(TransitionTileGrid, AFrameHalfWayShowsTheDiamondInTheTransitionsColour) {
    // The delay of 1000 s keeps the tile from starting during the single step, so the frame set by
    // hand stays on show.
    auto tile = lang::make<ArcTransitionSprite>(100, 60, 1000);
    tile->set_color(0xFFFF0000);
    tile->scrollFactor->set(0, 0);
    state()->add(tile);
    tile->animation->set_frameIndex(8);
    step();
    auto frame = window->frame();
    // Window coordinates are twice the game's, so pixel(16, 16) reads the window at (232, 152).
    // The mask drops alpha and leaves the colour.
    auto pixel = [&](int x, int y) { return window->at(frame, (100 + x) * 2, (60 + y) * 2) & 0xFFFFFF; };
    EXPECT_EQ(pixel(16, 16), 0xFF0000u) << "centre";
    EXPECT_EQ(pixel(16, 1), 0xFF0000u) << "the tips reach the edges half way";
    EXPECT_EQ(pixel(1, 16), 0xFF0000u);
    EXPECT_EQ(pixel(2, 2), 0u) << "the corners stay clear";
    EXPECT_EQ(pixel(29, 29), 0u);
}

}  // namespace
