/*
 * Pulls a box along levels drawn as text in the real loop and checks its slide, its range limits,
 * its fall through a hole and its return from the bottom of the screen. The tests place the box
 * through box(), which also counts its stops, let it settle for two frames where it rests on a
 * floor, then call affect and step frames while reading its position.
 */
#include "game/entities/magnetics/BigBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "game/entities/LevelLoop.h"
#include "game/helpers/effects/TempSpriteSpawner.h"

using game::entities::magnetics::BigBox;

namespace {

class BigBoxTest : public gametest::LevelLoop {
protected:
    std::shared_ptr<BigBox> box(double x, double y, std::optional<BigBox::Range> bounds = std::nullopt) {
        auto made = place(lang::make<BigBox>(x, y, bounds));
        made->sigStopped->add(lang::detached([this](auto) { ++stops; }));
        return made;
    }
    /// Frames in which the box moved sideways, until it has stood still for a frame.
    int slideFrames(BigBox& b) {
        // The frame that finds the box still is not counted. The cap of 600 frames ends the loop
        // for a box that never stops.
        int moved = 0;
        for (int i = 0; i < 600; ++i) {
            double x = b.get_x();
            frames(1);
            if (b.get_x() == x) break;
            ++moved;
        }
        return moved;
    }

    // Runs from the box's first frame, and resting frames count too, so a test sets it to zero
    // just before the stretch it measures.
    int stops = 0;
};

// Row 12 is solid and starts at y = 192, so the 32-pixel box rests on it at y = 160.
const std::vector<std::string> FLOOR = {"", "", "", "", "", "", "", "", "", "", "", "", "##########################"};

}  // namespace

TEST_F(BigBoxTest, APullOf100SlidesFor57FramesAndAbout59Pixels) {
    level(FLOOR);
    auto b = box(96, 160);
    frames(2);
    EXPECT_EQ(b->get_y(), 160) << "resting on the floor";
    EXPECT_FALSE(b->isDangerous);
    b->affect(100);
    EXPECT_TRUE(b->isDangerous);
    EXPECT_EQ(slideFrames(*b), 57);
    EXPECT_NEAR(b->get_x() - 96, 59, 1);
    EXPECT_EQ(b->velocity->get_x(), 0);
    EXPECT_FALSE(b->isDangerous);
    stops = 0;
    frames(3);
    EXPECT_EQ(stops, 3) << "a box at rest tells sigStopped every frame";
}

TEST_F(BigBoxTest, APullBelow25IsCancelledBeforeTheBoxMoves) {
    level(FLOOR);
    auto b = box(96, 160);
    frames(2);
    // Just under 25 in size and negative, so the limit is seen to go by the strength of the pull
    // and not by its sign.
    b->affect(-24.9);
    frames(1);
    EXPECT_EQ(b->get_x(), 96);
    EXPECT_FALSE(b->isDangerous);
}

TEST_F(BigBoxTest, WithoutACompanionItKeeps8PixelsFromTheScreenEdgesAndShowsNoMarkers) {
    level(FLOOR);
    auto b = box(368, 160);
    EXPECT_EQ(b->get_bounds().min, 8);
    EXPECT_EQ(b->get_bounds().max, 408);
    EXPECT_EQ(b->subSprites.size(), 2u) << "the two dust puffs only";
    frames(2);
    b->affect(300);
    frames(30);
    // The box starts with its right side at 400, only 8 pixels from the limit of 416 - 8 = 408. A
    // pull of 300 would carry it much further, so the edge is what stops it.
    EXPECT_EQ(b->get_x() + 32, 408);
    EXPECT_EQ(b->velocity->get_x(), 0);
    EXPECT_FALSE(b->isDangerous);
}

TEST_F(BigBoxTest, ACompanionRangeShowsBothMarkersAndStopsTheBoxInsideThem) {
    level(FLOOR);
    auto b = box(160, 160, BigBox::Range(128, 256));
    ASSERT_EQ(b->subSprites.size(), 4u);
    // The markers come first in the list, left then right, ahead of the two dust puffs.
    auto left = b->subSprites[0];
    auto right = b->subSprites[1];
    EXPECT_EQ(left->get_x(), 128);
    EXPECT_EQ(left->get_y() + left->get_height(), 192) << "standing on the box's bottom line";
    EXPECT_EQ(right->get_x() + right->get_width(), 256);
    EXPECT_TRUE(right->get_flipX());
    frames(2);
    b->affect(-200);
    frames(40);
    // The box stops 8 pixels inside the range's end: 128 + 8 = 136.
    EXPECT_EQ(b->get_x(), 136);
}

TEST_F(BigBoxTest, ARangeNarrowerThanTheBoxHoldsItWhereItStands) {
    level(FLOOR);
    auto b = box(96, 160, BigBox::Range(100, 130));
    // The range is 30 pixels wide and the box 32, so the bounds are as wide as the box itself and
    // leave it no room to move.
    EXPECT_EQ(b->get_bounds().max - b->get_bounds().min, 32);
    frames(2);
    std::vector<double> xs;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        xs.push_back(b->get_x());
    }
    EXPECT_EQ(xs, std::vector<double>(5, 96)) << "not thrown between the range's ends every frame";
    b->affect(150);
    frames(3);
    EXPECT_EQ(b->get_x(), 96);
}

TEST_F(BigBoxTest, OverAHoleItStopsSnapsFallsAndLandsWithDustAndSound) {
    sounds();
    // The gap covers columns 10 to 12, x from 160 to 208, which is 48 pixels and wider than the
    // box. The floor below is again row 12.
    level({"", "", "", "", "", "", "", "", "##########   ###########", "", "", "", "##########################"});
    auto b = box(96, 96);
    frames(2);
    b->affect(150);
    bool fell = false;
    for (int i = 0; i < 120 && !fell; ++i) {
        frames(1);
        fell = b->isInAir;
    }
    ASSERT_TRUE(fell);
    EXPECT_EQ(std::fmod(b->get_x(), 16), 0) << "snapped to the tile grid";
    EXPECT_EQ(b->velocity->get_x(), 0);
    EXPECT_FALSE(b->isDangerous);
    int landed = -1;
    // The landing frame is found by isInAir turning false, and landed stays -1 if that never
    // happens within 120 frames.
    for (int i = 0; i < 120 && landed < 0; ++i) {
        frames(1);
        if (!b->isInAir) landed = i;
    }
    ASSERT_GE(landed, 0);
    EXPECT_EQ(b->get_y(), 160);
    EXPECT_TRUE(playing("boxdrop"));
    auto dust = b->get_duster()->members->at(0);
    EXPECT_TRUE(dust->get_alive());
    EXPECT_FALSE(b->get_duster()->members->at(1)->get_alive()) << "one puff per landing";
}

TEST_F(BigBoxTest, OnlyOneProbeOverAHoleKeepsItSliding) {
    // The gap is column 10 alone, 16 pixels under a 32-pixel box.
    level({"", "", "", "", "", "", "", "", "########## #############", "", "", "", "##########################"});
    auto b = box(96, 96);
    frames(2);
    b->affect(150);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_FALSE(b->isInAir) << "a one-tile gap never has both probes over it at once";
    }
}

TEST_F(BigBoxTest, FallingOutAtTheBottomItComesBackAtTheTop) {
    level({});
    auto b = box(96, 200);
    // One pixel above the bottom of the 240-pixel screen. At a speed of 100 the box moves about
    // 1.7 pixels a frame, so the first step takes it past the edge.
    b->setPosition(96, 239);
    b->velocity->set_y(100);
    frames(2);
    EXPECT_LT(b->get_y(), 0);
    EXPECT_GT(b->get_y(), -32);
    EXPECT_EQ(b->velocity->get_y() > 100, true) << "falling on with its speed";
}
