/*
 * Checks a spikes hazard by its placement, the two-frame strip of pixels it assembles, the widths
 * it settles on and its endless animation. The pixel tests compare the sprite's own bitmap with
 * the source image, whose frames are 48 pixels wide whatever the sprite's width.
 */
#include "game/entities/hazards/Spikes.h"

#include <gtest/gtest.h>

#include <memory>

#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/ArcGraphic.h"
#include "dais/display/BitmapData.h"
#include "dais/utils/Assets.h"
#include "game/GameFixture.h"

using game::entities::hazards::Spikes;

namespace {

class SpikesTest : public gametest::GameFixture {
protected:
    /// The pixel at (x, y) of frame `frame` of the strip.
    static uint32_t stripPixel(Spikes& spikes, int frame, int x, int y) {
        // Frames lie side by side in the strip: for a 96-pixel sprite, x = 5 of frame 1 is column
        // 101.
        return spikes.get_graphic()->get_bitmap()->getPixel32(frame * spikes.frameWidth + x, y);
    }
    static uint32_t sourcePixel(int x, int y) {
        return dais::Assets::getBitmapData("assets/images/spikes.png")->getPixel32(x, y);
    }
};

}  // namespace

TEST_F(SpikesTest, LiesOnTheBottomOfItsRowAsASolidHazard) {
    auto spikes = lang::make<Spikes>(64, 160, 48);
    EXPECT_EQ(spikes->get_x(), 64);
    // The hazard is 12 pixels high in a 16-pixel row, so it starts 4 down: 160 + 16 - 12 = 164.
    EXPECT_EQ(spikes->get_y(), 164);
    EXPECT_EQ(spikes->get_width(), 48);
    EXPECT_EQ(spikes->get_height(), 12);
    EXPECT_TRUE(spikes->get_immovable());
    EXPECT_TRUE(spikes->collidesWithPlayer);
    EXPECT_FALSE(spikes->collidesWithWorld);
    EXPECT_FALSE(spikes->allowDropthrough);
}

TEST_F(SpikesTest, EachFrameIsLeftEndMiddlesRightEndOfItsSourceFrame) {
    // Source frame f starts at 48 f: left end, middle, right end of 16 pixels each.
    auto spikes = lang::make<Spikes>(0, 0, 96);
    ASSERT_EQ(spikes->get_graphic()->get_bitmap()->get_width(), 192);
    // Source offsets of the six 16-pixel pieces that make up 96. Piece 5 of frame 1 is compared
    // from strip column 96 + 80 = 176 with source column 48 + 32 = 80.
    const int pieces[] = {0, 16, 16, 16, 16, 32};
    for (int frame = 0; frame < 2; ++frame) {
        for (int piece = 0; piece < 6; ++piece) {
            for (int x = 0; x < 16; x += 5) {
                for (int y = 0; y < 12; y += 3) {
                    EXPECT_EQ(stripPixel(*spikes, frame, piece * 16 + x, y),
                              sourcePixel(48 * frame + pieces[piece] + x, y))
                        << "frame " << frame << " piece " << piece;
                }
            }
        }
    }
}

TEST_F(SpikesTest, WidthsTheArtCannotShowAreClampedToWholePieces) {
    struct Case {
        int width, shown;
    };
    // Widths go to the nearest 16, so 40 (2.5 pieces) gives 48 and 36 (2.25) gives 32. Nothing is
    // narrower than 32, the two ends without a middle.
    const Case cases[] = {{32, 32}, {48, 48}, {64, 64}, {96, 96}, {40, 48}, {36, 32}, {16, 32}, {0, 32}, {-16, 32}};
    for (const Case& c : cases) {
        auto spikes = lang::make<Spikes>(0, 0, c.width);
        EXPECT_EQ(spikes->get_width(), c.shown) << c.width;
        EXPECT_EQ(spikes->frameWidth, c.shown) << c.width;
        // The last pixel column of each frame is the right end's, never the blank fill.
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(stripPixel(*spikes, frame, c.shown - 1, 11), sourcePixel(48 * frame + 47, 11)) << c.width;
        }
    }
}

TEST_F(SpikesTest, GlintsThroughBothFramesWithoutEnd) {
    auto spikes = lang::make<Spikes>(0, 0, 32);
    ASSERT_EQ(spikes->animation->get_name(), "flash");
    int frames[6];
    for (int& frame : frames) {
        // Read before the update, so frames[0] is the starting frame and odd entries show the
        // second. The excess over six steps is about 0.004 s, too little to skip a frame.
        frame = spikes->animation->get_frameIndex();
        spikes->update(0.034);  // a little over one frame time of 1/30 s
    }
    EXPECT_EQ(frames[0], 0);
    EXPECT_EQ(frames[1], 1);
    EXPECT_EQ(frames[2], 0);
    EXPECT_EQ(frames[5], 1);
    EXPECT_FALSE(spikes->animation->get_finished());
}
