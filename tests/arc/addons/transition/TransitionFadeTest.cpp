/*
 * Checks the fade effect, whose cover sprite either changes its alpha or slides across the screen.
 * The direction decides the cover's size and picture, start places it at one end, and a tween
 * takes it to the other, with the finish following one step later. A straight cover has a solid
 * half and a gradient half, while a diagonal one fades in a single block. The tests look at
 * positions first, then at the cover's pixels, and last at a rendered frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "TransitionFixture.h"
#include "TransitionTestAccess.h"
#include "arc/addons/transition/Transition.h"
#include "arc/addons/transition/TransitionFade.h"
#include "dais/display/BitmapData.h"

namespace {

using arc::TransitionStatus;
using transitiontest::settings;
using TransitionFades = transitiontest::TransitionLoop;

constexpr double STAGE_W = 416;
constexpr double STAGE_H = 240;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Any name other than alpha or x reads as y, even an empty one, so callers must check that a
// second property is set before asking for it.
double coverValue(arc::TransitionFade& fade, const std::string& name) {
    if (name == "alpha") return fade.back->get_alpha();
    if (name == "x") return fade.back->get_x();
    return fade.back->get_y();
}

// Only the sign of a direction counts: 0.25 acts like 1 and -3 like -1, while NaN acts like 0. A
// sliding cover is two stages long on its axis, or three by three for a diagonal. For (1, 0) and
// IN, x goes from -832, just off the left edge, to 0, where the solid half fills the screen. FULL
// and EMPTY run the same way as OUT.
TEST_F(TransitionFades, EachDirectionClassMovesItsCoverFromItsStartToItsEnd) {
    struct Case {
        double      dx, dy;
        int         status;
        double      width, height;
        std::string property;
        double      from, to;
        std::string property2;
        double      from2, to2;
    };
    const Case cases[] = {
        {0, 0, TransitionStatus::IN, STAGE_W, STAGE_H, "alpha", 0, 1, "", 0, 0},
        {0, 0, TransitionStatus::OUT, STAGE_W, STAGE_H, "alpha", 1, 0, "", 0, 0},
        {1, 0, TransitionStatus::IN, 2 * STAGE_W, STAGE_H, "x", -2 * STAGE_W, 0, "", 0, 0},
        {0.25, 0, TransitionStatus::OUT, 2 * STAGE_W, STAGE_H, "x", 0, -2 * STAGE_W, "", 0, 0},
        {-1, 0, TransitionStatus::IN, 2 * STAGE_W, STAGE_H, "x", STAGE_W, -STAGE_W, "", 0, 0},
        {-1, 0, TransitionStatus::OUT, 2 * STAGE_W, STAGE_H, "x", -STAGE_W, STAGE_W, "", 0, 0},
        {0, 1, TransitionStatus::IN, STAGE_W, 2 * STAGE_H, "y", -2 * STAGE_H, 0, "", 0, 0},
        {0, -3, TransitionStatus::IN, STAGE_W, 2 * STAGE_H, "y", STAGE_H, -STAGE_H, "", 0, 0},
        {0, -1, TransitionStatus::FULL, STAGE_W, 2 * STAGE_H, "y", -STAGE_H, STAGE_H, "", 0, 0},
        {1, 1, TransitionStatus::IN, 3 * STAGE_W, 3 * STAGE_H, "x", -3 * STAGE_W, 0, "y", -3 * STAGE_H, 0},
        {-1, -1, TransitionStatus::IN, 3 * STAGE_W, 3 * STAGE_H, "x", STAGE_W, -2 * STAGE_W, "y", STAGE_H,
         -2 * STAGE_H},
        {1, -1, TransitionStatus::EMPTY, 3 * STAGE_W, 3 * STAGE_H, "x", 0, -3 * STAGE_W, "y", -2 * STAGE_H, STAGE_H},
        {NaN, 1, TransitionStatus::IN, STAGE_W, 2 * STAGE_H, "y", -2 * STAGE_H, 0, "", 0, 0},
        {NaN, NaN, TransitionStatus::IN, STAGE_W, STAGE_H, "alpha", 0, 1, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " status " << c.status);
        auto fade = lang::make<arc::TransitionFade>(settings("fade", 0.05, c.dx, c.dy));
        EXPECT_EQ(fade->back->get_width(), c.width);
        EXPECT_EQ(fade->back->get_height(), c.height);
        fade->start(c.status);
        EXPECT_EQ(fade->tweenStr, c.property);
        EXPECT_EQ(fade->tweenStr2, c.property2);
        EXPECT_DOUBLE_EQ(coverValue(*fade, c.property), c.from);
        EXPECT_DOUBLE_EQ(fade->tweenValEnd, c.to);
        if (!c.property2.empty()) {
            EXPECT_DOUBLE_EQ(coverValue(*fade, c.property2), c.from2);
            EXPECT_DOUBLE_EQ(fade->tweenValEnd2, c.to2);
        }
        // Three steps end the tween, and the fourth lets the delayed finish run, which the check
        // of finished below depends on.
        for (int i = 0; i < 4; ++i) step();
        EXPECT_DOUBLE_EQ(coverValue(*fade, c.property), c.to) << "0.05 s is three steps";
        if (!c.property2.empty()) {
            EXPECT_DOUBLE_EQ(coverValue(*fade, c.property2), c.to2);
        }
        EXPECT_TRUE(fade->finished);
        fade->destroy();
        // A second destroy has to be harmless, with the cover already gone.
        fade->destroy();
        EXPECT_EQ(fade->back, nullptr);
    }
}

// The fade puts its own completion into the tween options, so a function the caller left there is
// not called. Code that wants to know about the end has to use finishCallback.
TEST_F(TransitionFades, TheEffectsOwnCompletionReplacesTheCallersAndFinishesItOnce) {
    auto data = settings("fade", 0.05);
    int  callers = 0, finishes = 0;
    data->tweenOptions->onComplete = lang::detached([&](arc::ArcTween*) { ++callers; });
    auto fade = lang::make<arc::TransitionFade>(data);
    fade->finishCallback = lang::detached([&] { ++finishes; });
    fade->start(TransitionStatus::IN);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(fade->finished) << "the tween ended in step 3; the finish follows one step later";
    step();
    EXPECT_TRUE(fade->finished);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(callers, 0);
    fade->destroy();
}

/// The alpha of a pixel, which is the cover's opacity for a white cover (premultiplied or not).
int alphaAt(const dais::BitmapData& bitmap, int x, int y) {
    return int(bitmap.getPixel32(x, y) >> 24);
}

// A cover for (1, 0) is solid in columns 0 to 415, and its gradient runs from opaque at 416 to
// clear at 831; for (-1, 0) this is mirrored. The limits of 250 and 5 allow the gradient's
// outermost pixels to fall a little short of its exact end values.
TEST_F(TransitionFades, StraightCoversHaveTheirOpaqueEndAgainstTheSolidHalf) {
    struct Case {
        double dx, dy;
        int    solidX, solidY;    // a pixel of the solid half
        int    opaqueX, opaqueY;  // the gradient's end next to the solid half
        int    clearX, clearY;    // the gradient's far end
    };
    const int w = int(STAGE_W), h = int(STAGE_H);
    for (const Case& c : {Case{1, 0, 0, 0, w, 0, 2 * w - 1, 0}, Case{-1, 0, 2 * w - 1, 0, w - 1, 0, 0, 0},
                          Case{0, 1, 0, 0, 0, h, 0, 2 * h - 1}, Case{0, -1, 0, 2 * h - 1, 0, h - 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        auto fade = lang::make<arc::TransitionFade>(settings("fade", 1, c.dx, c.dy));
        auto pixels = fade->back->get_pixels();
        // The picture is a strip, 832 x 1 for a horizontal cover and 1 x 480 for a vertical one,
        // while the sprite itself reports the full stage size across. This is why the sample
        // points use 0 on the thin axis.
        EXPECT_EQ(pixels->get_width() * pixels->get_height(), 2 * (c.dx != 0 ? w : h)) << "one pixel thick";
        EXPECT_EQ(alphaAt(*pixels, c.solidX, c.solidY), 255);
        EXPECT_GE(alphaAt(*pixels, c.opaqueX, c.opaqueY), 250);
        EXPECT_LE(alphaAt(*pixels, c.clearX, c.clearY), 5);
        fade->destroy();
    }
}

// The picture is 1248 x 720. The first 240 rows and the first 416 columns are solid, and the
// remaining block of two by two stages carries the gradient. Going the opposite way on both axes
// flips the sprite both ways.
TEST_F(TransitionFades, TheDiagonalCoverFadesOnlyInItsLowerRightBlock) {
    auto fade = lang::make<arc::TransitionFade>(settings("fade", 1, 1, 1));
    auto pixels = fade->back->get_pixels();
    ASSERT_EQ(pixels->get_width(), 3 * int(STAGE_W));
    ASSERT_EQ(pixels->get_height(), 3 * int(STAGE_H));
    EXPECT_EQ(alphaAt(*pixels, 0, 0), 255) << "the top band keeps the colour's alpha";
    EXPECT_EQ(alphaAt(*pixels, 3 * int(STAGE_W) - 1, 10), 255);
    EXPECT_EQ(alphaAt(*pixels, 10, 3 * int(STAGE_H) - 1), 255) << "so does the left band";
    // Sampled four pixels inside the block, so the point belongs to the gradient and not to a
    // solid band.
    EXPECT_EQ(alphaAt(*pixels, int(STAGE_W) + 4, int(STAGE_H) + 4), 255) << "opaque at the block's upper-left corner";
    EXPECT_EQ(alphaAt(*pixels, 3 * int(STAGE_W) - 1, 3 * int(STAGE_H) - 1), 0) << "clear at its lower-right corner";
    EXPECT_FALSE(fade->back->get_flipX());
    fade->destroy();
    auto flipped = lang::make<arc::TransitionFade>(settings("fade", 1, -1, -1));
    EXPECT_TRUE(flipped->back->get_flipX());
    EXPECT_TRUE(flipped->back->get_flipY());
    flipped->destroy();
}

TEST_F(TransitionFades, AFrameMidWipeShowsTheCoverFadingAwayFromItsSolidHalf) {
    auto transition = lang::make<arc::Transition>(settings("fade", 0.1, 1, 0));
    state()->openSubState(transition);
    transition->start(TransitionStatus::IN);
    // The wipe of 0.1 s lasts six steps, so three take x from -832 half way to 0, which is -416.
    // The solid half then lies just left of the screen and the gradient covers it exactly.
    for (int i = 0; i < 3; ++i) step();
    auto fade = std::dynamic_pointer_cast<arc::TransitionFade>(arc::TransitionTestAccess::effect(*transition));
    ASSERT_DOUBLE_EQ(fade->back->get_x(), -STAGE_W) << "half way: the gradient half lies over the screen";

    auto frame = window->frame();
    // Stage pixels are game pixels at zoom 2; the cover is white over the black background.
    auto level = [&](int gameX) { return int(window->at(frame, gameX * 2, int(STAGE_H)) & 0xFF); };
    EXPECT_GE(level(0), 250) << "opaque where the gradient meets the solid half";
    EXPECT_LE(level(int(STAGE_W) - 1), 5);
    // The strip runs from the colour to transparent black, so half way both its alpha and its colour are halved.
    EXPECT_NEAR(level(int(STAGE_W) / 2), 64, 8);
    // Going right, away from the solid half, no sample may be brighter than the one eight pixels
    // before it, so a step or a reversed stretch in the gradient would show.
    for (int x = 8; x < int(STAGE_W); x += 8) EXPECT_LE(level(x), level(x - 8)) << "at " << x;
}

}  // namespace
