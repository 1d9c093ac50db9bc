/*
 * Exercises how a sprite's shown frame and its animation controller stay in step: playing,
 * swapping frames, cloning, flipping, pre-rotated sheets and destruction. The sprite's animation
 * member makes its controller on first use through the arrow, while ifMade() looks without making
 * one. Many tests compare the controller's frame index with shownIndex(), since the two can differ
 * when a frame is set directly. Pictures are registered in ArcG::bitmap, a cache that the fixture
 * replaces for each test, and sprites are destroyed before that cache is reset.
 */
#include <gtest/gtest.h>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/animation/ArcPrerotatedAnimation.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/frames/ArcFramesCollection.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcBitmapDataUtil.h"
#include "dais/display/BitmapData.h"
#include "lang/Error.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

class SpriteAnimationTest : public test::EngineFixture {
protected:
    // A fresh cache per test keeps keys such as "ship" or "sheet" from meeting graphics of an
    // earlier test.
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
    }
    // The order matters: sprites let go of their graphics while the cache still exists, then the
    // cache is emptied, and only then is the global pointer cleared.
    void TearDown() override {
        for (auto& s : made) s->destroy();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
    std::shared_ptr<dais::BitmapData> bitmap(int w, int h, uint32_t color = 0xFFFFFFFF) {
        return lang::make<dais::BitmapData>(w, h, true, color);
    }
    /// A sprite showing a strip of `frames` square 16-pixel frames.
    std::shared_ptr<ArcSprite> strip(int frames = 4) {
        auto s = lang::make<ArcSprite>();
        made.push_back(s);
        // No frame size is passed, only the flag for an animated picture; a 64 x 16 bitmap then
        // gives four 16 px cells.
        s->loadGraphic(bitmap(16 * frames, 16), true);
        return s;
    }
    // Looks up the frame on display in the sprite's own collection, so it reports what is shown
    // even where the controller holds another index.
    static int shownIndex(ArcSprite& s) { return s.get_frames()->getFrameIndex(s.get_frame()); }

    std::vector<std::shared_ptr<ArcSprite>> made;
};

TEST_F(SpriteAnimationTest, UpdatePlaysTheCurrentAnimationAfterMoving) {
    auto s = strip();
    s->animation->add("run", {0, 1, 2, 3}, 10);
    s->animation->play("run");
    s->velocity->set(100, 0);
    // A quarter second at 10 frames per second is 2.5 steps, which lands on index 2; the same time
    // at 100 px per second moves the sprite 25 px.
    s->update(0.25);
    EXPECT_DOUBLE_EQ(s->get_x(), 25);
    EXPECT_EQ(s->animation->get_frameIndex(), 2);
    EXPECT_EQ(shownIndex(*s), 2);
}

TEST_F(SpriteAnimationTest, NewFramesDropTheAnimationsAndShowFrameZero) {
    auto s = strip();
    s->animation->add("run", {0, 1, 2, 3}, 10);
    // Starting at position 2 makes the later return to frame 0 a real change of frame.
    s->animation->play("run", false, false, 2);
    ASSERT_EQ(shownIndex(*s), 2);
    int calls = 0;
    // Set after play, so that the count covers only the loading of the new picture: one call, with
    // index 0.
    s->animation->callback = lang::detached([&calls](const ArcAnimationController::Name&, int, int index) {
        ++calls;
        EXPECT_EQ(index, 0);
    });
    s->loadGraphic(bitmap(48, 16), true);
    EXPECT_EQ(s->animation->getByName("run"), nullptr);
    EXPECT_EQ(s->animation->get_curAnim(), nullptr);
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(SpriteAnimationTest, SetFramesKeepsTheAnimationsUnlessAsked) {
    auto s = strip(6);
    s->animation->add("spin", {0, 1, 2, 3, 4, 5}, 10);
    s->animation->play("spin", false, true, 3);
    // The animation and its position are taken before the swap. Comparing the same pointer
    // afterwards shows that the animation was kept, not rebuilt under the same name.
    auto before = s->animation->get_curAnim();
    int  position = before->get_curFrame();
    // A 96 x 16 picture cut into 16 px tiles gives six frames, as many as before, so each index in
    // "spin" stays valid.
    auto other = ArcTileFrames::fromGraphic(ArcG::bitmap->add(bitmap(96, 16)), ArcPoint::get(16, 16));

    s->setFrames(other);
    EXPECT_EQ(s->get_frames(), other);
    EXPECT_EQ(s->animation->get_curAnim(), before);
    EXPECT_TRUE(before->reversed);
    EXPECT_FALSE(before->finished);
    EXPECT_EQ(before->get_curFrame(), position);
    EXPECT_EQ(shownIndex(*s), (*before->frames)[position]);

    // The same collection again, but false as second argument drops the animations even though no
    // frame has changed.
    s->setFrames(other, false);
    EXPECT_EQ(s->animation->getByName("spin"), nullptr);
    EXPECT_EQ(s->animation->get_curAnim(), nullptr);
}

TEST_F(SpriteAnimationTest, LoadingFromASpriteCopiesItsAnimations) {
    auto source = strip();
    source->animation->add("walk", {1, 2, 3}, 5);
    source->animation->play("walk");
    // Half a second at 5 frames per second is 2.5 steps, so the source stands on its third entry,
    // frame 3.
    source->update(0.5);
    ASSERT_EQ(source->animation->get_frameIndex(), 3);

    auto copy = source->clone();
    made.push_back(copy);
    ASSERT_NE(copy->animation->getByName("walk"), nullptr);
    // The clone needs an animation object of its own; with a shared one, playing either sprite
    // would advance both.
    EXPECT_NE(copy->animation->getByName("walk"), source->animation->getByName("walk"));
    EXPECT_EQ(copy->animation->get_name(), std::optional<std::string>("walk"));
    // The copy plays from its start but shows the source's frame until its first step.
    EXPECT_EQ(copy->animation->get_curAnim()->get_curFrame(), 0);
    EXPECT_EQ(shownIndex(*copy), 3);
}

TEST_F(SpriteAnimationTest, AnimationFlipJoinsTheSpriteAndFrameFlips) {
    auto s = strip();
    s->animation->add("mirrored", {0, 1}, 10, true, true, false);
    s->animation->add("plain", {0, 1}, 10);
    struct Case {
        bool        spriteFlip;
        const char* animation;
        bool        expect;
    };
    // The two flips cancel out: a flipped sprite playing "mirrored" faces the normal way. Playing
    // nullopt leaves no current animation, so the sprite's own flip decides alone. Each case sets
    // both inputs, so nothing carries over from the one before.
    for (Case c : {Case{false, nullptr, false}, Case{true, nullptr, true}, Case{false, "mirrored", true},
                   Case{true, "mirrored", false}, Case{true, "plain", true}}) {
        s->set_flipX(c.spriteFlip);
        s->animation->play(c.animation ? std::optional<std::string>(c.animation) : std::nullopt);
        EXPECT_EQ(s->checkFlipX(), c.expect) << c.spriteFlip << " " << (c.animation ? c.animation : "none");
        EXPECT_FALSE(s->checkFlipY());
    }
}

TEST_F(SpriteAnimationTest, RotatedGraphicIsACachedSheetChosenByAngle) {
    auto graphic = ArcG::bitmap->add(bitmap(16, 16), false, std::string("ship"));
    auto s = strip();
    // The sheet is cached under the graphic's key, the number of rotations and the buffer flag.
    // Sixteen rotations give steps of 360 / 16 = 22.5 degrees.
    s->loadRotatedGraphic(graphic, 16);
    EXPECT_NE(ArcG::bitmap->get("ship:16:false"), nullptr);
    EXPECT_EQ(s->get_numFrames(), 16);
    EXPECT_EQ(s->frameWidth, 16);
    EXPECT_DOUBLE_EQ(s->get_bakedRotationAngle(), 22.5);
    ASSERT_NE(s->animation->get_prerotated(), nullptr);

    int changes = 0;
    s->animation->callback = lang::detached([&changes](const ArcAnimationController::Name&, int, int) { ++changes; });
    // The angle picks the frame: 90 / 22.5 = 4, and -90 wraps to 270 / 22.5 = 12. Setting 90 a
    // second time changes no frame, so the callback runs twice for three calls.
    s->set_angle(90);
    EXPECT_EQ(s->animation->get_frameIndex(), 4);
    EXPECT_EQ(shownIndex(*s), 4);
    s->set_angle(90);
    s->set_angle(-90);
    EXPECT_EQ(s->animation->get_frameIndex(), 12);
    EXPECT_EQ(changes, 2);

    // A second sprite finds the sheet in the cache instead of baking it again.
    auto again = strip();
    again->loadRotatedGraphic(graphic, 16);
    EXPECT_EQ(again->get_graphic(), s->get_graphic());
}

TEST_F(SpriteAnimationTest, RotatedGraphicWithBufferAndCells) {
    auto s = strip();
    // The last argument asks for room around the turned picture. The frame grows from 16 to 24 px
    // but the hitbox keeps 16, so the offset becomes (24 - 16) / 2 = 4.
    s->loadRotatedGraphic(ArcG::bitmap->add(bitmap(16, 16), false, std::string("box")), 16, -1, false, true);
    EXPECT_EQ(s->frameWidth, 24);
    EXPECT_DOUBLE_EQ(s->get_width(), 16);
    EXPECT_DOUBLE_EQ(s->offset->get_x(), 4);
    EXPECT_NE(ArcG::bitmap->get("box:16:true"), nullptr);

    auto cells = ArcG::bitmap->add(bitmap(48, 16), false, std::string("cells"));
    auto fromCell = strip();
    // The sheet has three cells, so index 5 wraps to 5 % 3 = 2, and the cache key carries the
    // wrapped index.
    fromCell->loadRotatedGraphic(cells, 16, 5);
    EXPECT_NE(ArcG::bitmap->get("cells:2:16:false"), nullptr);
    EXPECT_EQ(fromCell->frameWidth, 16);

    auto tall = ArcG::bitmap->add(bitmap(8, 16), false, std::string("tall"));
    try {
        // Cells are as wide as the picture is high. An 8 px wide picture holds no whole 16 px
        // cell, so wrapping the index divides by a count of zero and throws.
        strip()->loadRotatedGraphic(tall, 16, 1);
        FAIL() << "no error";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "Mod by 0 Error.");
    }
}

TEST_F(SpriteAnimationTest, RotatedFrameIsKeyedByItsNameOrRegion) {
    auto sheet = ArcG::bitmap->add(bitmap(32, 16), false, std::string("sheet"));
    auto tiles = ArcTileFrames::fromGraphic(sheet, ArcPoint::get(16, 16));
    auto s = strip();
    // The tile has no name, so its region in the sheet completes the key. Unlike the keys of
    // loadRotatedGraphic, this one does not contain the number of rotations.
    s->loadRotatedFrame(tiles->getByIndex(1), 8);
    EXPECT_NE(ArcG::bitmap->get("sheet:(x: 16 | y: 0 | w: 16 | h: 16)"), nullptr);
    EXPECT_EQ(s->get_numFrames(), 8);
    EXPECT_DOUBLE_EQ(s->get_bakedRotationAngle(), 45);
}

TEST_F(SpriteAnimationTest, RotationSheetTurnsTheBrushCellByCell) {
    // A 4 x 4 brush with one red pixel in its top-left corner; four rotations make a 2 x 2 grid of cells.
    auto brush = bitmap(4, 4, 0);
    brush->setPixel32(0, 0, 0xFFFF0000);
    auto sheet = ArcBitmapDataUtil::generateRotations(brush, 4);
    ASSERT_EQ(sheet->get_width(), 8);
    ASSERT_EQ(sheet->get_height(), 8);
    // Cells are filled row by row, so the 180 degree cell starts at (0, 4) and the 270 degree cell
    // at (4, 4). The red pixel moves clockwise from corner to corner within its cell.
    EXPECT_EQ(sheet->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(sheet->getPixel32(7, 0), 0xFFFF0000u);  // 90 degrees: top-right corner
    EXPECT_EQ(sheet->getPixel32(3, 7), 0xFFFF0000u);  // 180 degrees: bottom-right corner
    EXPECT_EQ(sheet->getPixel32(4, 7), 0xFFFF0000u);  // 270 degrees: bottom-left corner
    EXPECT_EQ(sheet->getPixel32(1, 1), 0u);
    // With the buffer on, each cell grows from 4 to 6 px, and two columns make 12.
    EXPECT_EQ(ArcBitmapDataUtil::generateRotations(brush, 4, false, true)->get_width(), 12);
    EXPECT_EQ(ArcBitmapDataUtil::generateRotations(brush, 5)->get_width(), 12);  // 2 rows, 3 columns
}

TEST_F(SpriteAnimationTest, ASpriteThatNeverAnimatesMakesNoController) {
    auto s = strip();
    s->set_frame(s->get_frames()->getByIndex(2));
    s->update(0.5);
    s->set_angle(30);
    s->setFrames(s->get_frames());
    s->draw();
    // This check must come before any use through the arrow, which would make the controller. The
    // next line shows that the member still tests true without one, so a plain null test cannot
    // tell whether a controller exists.
    EXPECT_EQ(s->animation.ifMade(), nullptr);
    EXPECT_TRUE(s->animation);
    // Frame 2 was set directly and so never became the index; setFrames therefore goes back to
    // frame 0.
    EXPECT_EQ(shownIndex(*s), 0) << "new frames keep the index a controller would hold";
}

TEST_F(SpriteAnimationTest, AControllerMadeLateStartsFromTheIndexTheSpriteWasGiven) {
    // Each case leaves the sprite without a controller, then makes one by its first use; it must hold the frame
    // index an eager controller would have held (a frame set directly does not change that index).
    struct Case {
        const char* name;
        void (*prepare)(ArcSprite&);
        // Two values, because a frame set directly shows 3 while the index stays 0.
        int expectIndex, expectShown;
    };
    const Case cases[] = {
        {"fresh frames", [](ArcSprite&) {}, 0, 0},
        {"frame set directly", [](ArcSprite& s) { s.set_frame(s.get_frames()->getByIndex(3)); }, 0, 3},
        {"frames kept across setFrames",
         [](ArcSprite& s) {
             s.set_frame(s.get_frames()->getByIndex(2));
             s.setFrames(s.get_frames());
         },
         0, 0},
    };
    for (const Case& c : cases) {
        auto s = strip();
        c.prepare(*s);
        ASSERT_EQ(s->animation.ifMade(), nullptr) << c.name;
        // The first arrow here makes the controller. Doing so must leave the picture alone, which
        // the next check confirms.
        EXPECT_EQ(s->animation->get_frameIndex(), c.expectIndex) << c.name;
        EXPECT_EQ(shownIndex(*s), c.expectShown) << c.name;
        int shown = -1;
        s->animation->callback =
            lang::detached([&shown](const ArcAnimationController::Name&, int, int index) { shown = index; });
        s->animation->add("run", {1, 2, 3}, 10);
        s->animation->play("run");
        EXPECT_EQ(shown, 1) << c.name << ": the first play shows the animation's first frame";
        // At 10 frames per second 0.15 s is one and a half steps, so the second entry, frame 2, is
        // shown.
        s->update(0.15);
        EXPECT_EQ(shownIndex(*s), 2) << c.name;
    }
}

TEST_F(SpriteAnimationTest, ACloneOfASpriteWithoutAControllerShowsTheSameFrame) {
    auto s = strip();
    // Going through the controller makes one for s and moves its index, whereas plain stays
    // without; the two clones thus cover both kinds of source.
    s->animation->set_frameIndex(2);
    auto plain = strip();
    auto copy = plain->clone();
    made.push_back(copy);
    EXPECT_EQ(shownIndex(*copy), 0);
    EXPECT_EQ(copy->animation->get_frameIndex(), 0);
    auto other = s->clone();
    made.push_back(other);
    EXPECT_EQ(shownIndex(*other), 2);
}

TEST_F(SpriteAnimationTest, DestroyReleasesTheController) {
    auto s = strip();
    s->animation->add("run", {0, 1}, 10);
    // Holding the animation beyond destroy() lets the test see that it was cleared too, not merely
    // dropped from the controller.
    auto run = s->animation->getByName("run");
    s->destroy();
    // After destroy() the member compares equal to null, unlike that of a live sprite whose
    // controller has not been made yet.
    EXPECT_EQ(s->animation, nullptr);
    EXPECT_EQ(run->frames, nullptr);
    EXPECT_EQ(s->get_frames(), nullptr);
}

}  // namespace
}  // namespace arc
