/*
 * Checks a progress bar from its value arithmetic to its drawn pixels. Setting a value clamps it
 * into the range, turns it into a whole percent and a filled length, and may call the empty or
 * filled callback and kill the bar. BarProbe exposes the resulting rectangle, while other tests
 * read the cached graphics or render the bar through the camera fixture. The tile path is the
 * usual one here; one test switches the static render flags to the blit path and must switch them
 * back.
 */
#include "arc/ui/ArcBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/BitmapData.h"
#include "lang/Error.h"
#include "support/CameraRenderFixture.h"
#include "support/PngFile.h"

namespace arc {

/// Reads where a bar's filled part lies.
struct ArcBarTestAccess {
    // These are references into the bar, so a kept one shows later fills and must not outlive the
    // bar.
    static const dais::Rectangle& filledRect(const ArcBar& bar) { return bar._filledBarRect; }
    static const dais::Point&     filledPoint(const ArcBar& bar) { return bar._filledBarPoint; }
    static bool                   fillHorizontal(const ArcBar& bar) { return bar._fillHorizontal; }
};

namespace {

// Colours are 0xAARRGGBB, both opaque here; red stands for the empty part and green for the fill.
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00;

/// Shows where the filled part lies.
class BarProbe : public ArcBar {
public:
    const dais::Rectangle& filledRect() const { return ArcBarTestAccess::filledRect(*this); }
    const dais::Point&     filledPoint() const { return ArcBarTestAccess::filledPoint(*this); }
    // The length is measured along the axis the bar fills: width for horizontal directions, height
    // for vertical ones.
    int                    filledLength() const {
                           return int(ArcBarTestAccess::fillHorizontal(*this) ? filledRect().width : filledRect().height);
    }
};

class ArcBarTest : public test::CameraRenderFixture {
protected:
    // Bars go before the camera fixture they were drawn with. Some tests destroy their bar
    // themselves, so this relies on a second destroy doing nothing.
    void TearDown() override {
        for (auto& bar : bars) bar->destroy();
        CameraRenderFixture::TearDown();
    }
    // With the defaults one unit of value is one percent and one pixel, so lengths can be read
    // straight from values. The bar sits at (4, 4), which leaves a margin around it when it is
    // rendered.
    std::shared_ptr<BarProbe> bar(ArcBarFillDirection direction = ArcBarFillDirection::LEFT_TO_RIGHT, int width = 100,
                                  int height = 10, double min = 0, double max = 100, bool border = false) {
        auto made = lang::make<BarProbe>(4, 4, direction, width, height, nullptr, "", min, max, border);
        // The list holds a second reference, so a bar made here stays alive until the fixture
        // goes, even if the test drops its own.
        bars.push_back(made);
        return made;
    }
    std::vector<std::shared_ptr<ArcBar>> bars;
};

TEST_F(ArcBarTest, ANewBarStartsAtZeroClampedIntoItsRange) {
    struct Case {
        double min, max, value, percent;
    };
    // The starting value 0 lies below 10..20 and becomes 10, the minimum, at 0 percent. It lies
    // above -20..-10 and becomes -10, the maximum, at 100 percent.
    for (Case c : {Case{0, 100, 0, 0}, Case{10, 20, 10, 0}, Case{-20, -10, -10, 100}}) {
        auto b = bar(ArcBarFillDirection::LEFT_TO_RIGHT, 100, 10, c.min, c.max);
        EXPECT_EQ(b->value, c.value) << c.min << ".." << c.max;
        EXPECT_EQ(b->get_percent(), c.percent) << c.min << ".." << c.max;
        EXPECT_EQ(b->range, c.max - c.min);
        // pct is the value of one percent: 0.1 for a range of 10.
        EXPECT_EQ(b->pct, (c.max - c.min) / 100);
    }
}

TEST_F(ArcBarTest, ARangeWhoseMaxIsNotAboveMinIsRefusedAndChangesNothing) {
    auto b = bar();
    b->set_value(40);
    // Zero equals the minimum and -1 lies below it; both must be refused.
    for (double max : {0.0, -1.0}) {
        try {
            b->setRange(0, max);
            FAIL() << "no error for max " << max;
        } catch (const lang::Error& e) {
            EXPECT_STREQ(e.what(), "ArcBar: max cannot be less than or equal to min");
        }
    }
    // The range is checked before anything is stored, so the old maximum and value are still
    // there.
    EXPECT_EQ(b->max, 100);
    EXPECT_EQ(b->value, 40);
    // The constructor applies the same rule: 5 to 5 is an empty range.
    EXPECT_THROW(lang::make<ArcBar>(0, 0, ArcBarFillDirection::LEFT_TO_RIGHT, 10, 4, nullptr, "", 5, 5), lang::Error);
}

TEST_F(ArcBarTest, SizesBelowOnePixelAreRefused) {
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 10}}) {
        try {
            lang::make<ArcBar>(0, 0, ArcBarFillDirection::LEFT_TO_RIGHT, w, h);
            FAIL() << "no error for " << w << " x " << h;
        } catch (const lang::Error& e) {
            EXPECT_STREQ(e.what(), "ArcBar: width and height must be at least 1");
        }
    }
}

TEST_F(ArcBarTest, EverySetAtAnEndCallsItsCallbackAndReturnsTheValuePassedIn) {
    auto b = bar();
    int  filled = 0, emptied = 0;
    // The empty callback comes first, the filled one second.
    b->setCallbacks(lang::detached([&] { ++emptied; }), lang::detached([&] { ++filled; }));
    // The setter returns its argument, 250, while the stored value is clamped to 100.
    EXPECT_EQ(b->set_value(250), 250);
    EXPECT_EQ(b->value, 100);
    // The value is already 100, and the filled callback still runs again: it answers each set that
    // lands on the end, not just a change.
    b->set_value(100);
    EXPECT_EQ(filled, 2);
    b->set_value(-5);
    EXPECT_EQ(b->value, 0);
    EXPECT_EQ(emptied, 1);
    b->setCallbacks(nullptr, nullptr);
    b->set_value(100);
    EXPECT_EQ(filled, 3) << "null callbacks keep the ones set";
    EXPECT_FALSE(b->killOnEmpty);
}

TEST_F(ArcBarTest, KillOnEmptyRunsTheEmptyCallbackBeforeTheKill) {
    auto b = bar();
    b->set_value(50);
    bool aliveInCallback = false;
    // The callback reads the alive flag at the moment it runs, which shows that the kill comes
    // after it.
    b->setCallbacks(lang::detached([&] { aliveInCallback = b->get_alive(); }), nullptr, true);
    b->set_value(-1);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(b->get_alive());
    EXPECT_FALSE(b->get_exists());
    b->revive();
    // Reviving does not refill the bar.
    EXPECT_EQ(b->value, 0);
}

TEST_F(ArcBarTest, AnEmptyCallbackMayDestroyItsBarAndLetGoOfIt) {
    // Made directly and not with bar(), whose list would keep a reference and stop the bar from
    // being freed.
    auto owner = lang::make<BarProbe>(4, 4, ArcBarFillDirection::LEFT_TO_RIGHT, 100, 10, nullptr, "", 0, 100, false);
    owner->set_value(50);
    const std::weak_ptr<ArcBar> gone = owner;
    // Enough captured to live outside the callable's own storage: the bar's destroy clears its callback.
    std::string              name = "emptied";
    std::vector<std::string> seen;
    owner->setCallbacks(lang::detached([&owner, &seen, name] {
                            owner->destroy();
                            owner = nullptr;
                            // Runs after the bar has been destroyed and released, yet still reads
                            // the captured name, so the callable must stay alive until it returns.
                            seen.push_back(name);
                        }),
                        nullptr, true);
    // owner becomes null during the call, so the set goes through a plain pointer that is not used
    // again afterwards.
    ArcBar* bar = owner.get();
    bar->set_value(0);
    EXPECT_EQ(seen, std::vector<std::string>{"emptied"});
    EXPECT_TRUE(gone.expired()) << "freed once the set is over";
}

TEST_F(ArcBarTest, PercentSetsWithinZeroToHundredOnlyAndReadsWholePercents) {
    auto b = bar(ArcBarFillDirection::LEFT_TO_RIGHT, 100, 10, 100, 200);
    // Half of the range 100..200 is 50 above the minimum, hence 150.
    b->set_percent(50);
    EXPECT_EQ(b->value, 150);
    // Percents outside 0 to 100 are ignored, not clamped: clamping would have moved the value to
    // 100 or 200.
    b->set_percent(-1);
    b->set_percent(101);
    EXPECT_EQ(b->value, 150);
    auto small = bar();
    small->set_value(0.5);
    EXPECT_EQ(small->get_percent(), 0);
    // The percent is cut down, not rounded: 33.9 reads as 33.
    small->set_value(33.9);
    EXPECT_EQ(small->get_percent(), 33);
}

TEST_F(ArcBarTest, FourDivisionsQuantiseAHundredPixelFillToQuarters) {
    auto b = bar();
    b->set_numDivisions(4);
    std::vector<int> lengths;
    for (int v = 0; v <= 100; v += 5) {
        b->set_value(v);
        lengths.push_back(b->filledLength());
    }
    // Entry i belongs to value 5 * i. A division shows only once it is complete: 20 is 0.8 of a
    // quarter and gives 0, 25 gives 25 pixels, and 95 still gives 75.
    std::vector<int> expected = {0, 0, 0, 0, 0, 25, 25, 25, 25, 25, 50, 50, 50, 50, 50, 75, 75, 75, 75, 75, 100};
    EXPECT_EQ(lengths, expected);
    for (int n : {0, -5}) {
        // Zero and negative counts fall back to 100 divisions, although the setter returns what it
        // was given.
        EXPECT_EQ(b->set_numDivisions(n), n);
        EXPECT_EQ(b->get_numDivisions(), 100);
    }
    b->set_value(37);
    EXPECT_EQ(b->filledLength(), 37);
}

TEST_F(ArcBarTest, ColouredFillsAreCachedUnderKeysOfSizeColourAndBorder) {
    auto plain = bar();
    auto bordered = bar(ArcBarFillDirection::LEFT_TO_RIGHT, 100, 10, 0, 100, true);
    // A bar with the same size, colours and border setting as the first finds the graphic already
    // in the cache.
    auto twin = bar();
    auto empty = ArcG::bitmap->get("empty: 100x10:0xFF005100");
    auto filled = ArcG::bitmap->get("filled: 100x10:0xFF00F400");
    ASSERT_TRUE(empty && filled);
    EXPECT_EQ(plain->get_graphic(), empty);
    EXPECT_EQ(twin->get_graphic(), empty) << "like bars share one graphic";
    EXPECT_EQ(plain->get_frontFrames()->parent, filled);
    auto emptyBordered = ArcG::bitmap->get("empty: 100x10:0xFF005100,border: 0xFFFFFFFF");
    ASSERT_TRUE(emptyBordered);
    EXPECT_EQ(bordered->get_graphic(), emptyBordered);
    EXPECT_TRUE(ArcG::bitmap->get("filled: 100x10:0xFF00F400,border: 0xFFFFFFFF"));
    // The border is one pixel thick: (0, 0) and (99, 9) are opposite corners of the 100 x 10
    // image, and (1, 1) is already inside.
    const auto& pixels = *emptyBordered->get_bitmap();
    EXPECT_EQ(pixels.getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixels.getPixel32(99, 9), 0xFFFFFFFFu);
    EXPECT_EQ(pixels.getPixel32(1, 1), 0xFF005100u);
}

TEST_F(ArcBarTest, GradientFillsShareOneGraphicPerKey) {
    auto b = bar();
    // Both lists are equal, so the empty and filled sides build the same key and end up with one
    // graphic.
    b->createGradientBar({0xFF000000, 0xFFFFFFFF}, {0xFF000000, 0xFFFFFFFF});
    // The key writes a comma after each colour, the last one included; chunk size 1 and rotation
    // 180 are the defaults.
    auto graphic = ArcG::bitmap->get("Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 1,rotation: 180");
    ASSERT_TRUE(graphic);
    EXPECT_EQ(b->get_graphic(), graphic);
    EXPECT_EQ(b->get_frontFrames()->parent, graphic);
    // Rotation 180 runs from the right edge to the left: white on the left, black on the right.
    EXPECT_GT(graphic->get_bitmap()->getPixel32(0, 5) & 0xFF, 0xF0u);
    EXPECT_LT(graphic->get_bitmap()->getPixel32(99, 5) & 0xFF, 0x10u);
    // An empty colour list is accepted and still gets its own key, with the border colour
    // appended.
    b->createGradientEmptyBar({}, 1, 180, true, 0xFF123456);
    EXPECT_TRUE(ArcG::bitmap->get("Gradient:100x10,colors:[],chunkSize: 1,rotation: 180,border: 0xFF123456"));
}

TEST_F(ArcBarTest, AGradientChunkSizeBelowOneIsRefused) {
    auto b = bar();
    EXPECT_THROW(b->createGradientBar({0xFF000000, 0xFFFFFFFF}, {0xFF000000}, 0), lang::Error);
    EXPECT_THROW(b->createGradientFilledBar({0xFF000000}, -2), lang::Error);
}

TEST_F(ArcBarTest, ABorderedGradientOnABarTooThinForAnInsideIsAllBorder) {
    auto b = bar(ArcBarFillDirection::LEFT_TO_RIGHT, 2, 8);
    // The border takes one pixel on each side, which uses up both columns of the 2-pixel width.
    // The gradient is black, so a white pixel can only be border.
    b->createGradientEmptyBar({0xFF000000, 0xFF000000}, 1, 90, true, 0xFFFFFFFF);
    const auto& pixels = *b->get_graphic()->get_bitmap();
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(pixels.getPixel32(0, y), 0xFFFFFFFFu);
        EXPECT_EQ(pixels.getPixel32(1, y), 0xFFFFFFFFu);
    }
}

TEST_F(ArcBarTest, WithoutImagesAnImageBarIsBlackAndGreen) {
    auto b = bar();
    b->createImageBar();
    EXPECT_EQ(b->get_graphic(), ArcG::bitmap->get("empty: 100x10:0xFF000000"));
    EXPECT_EQ(b->get_frontFrames()->parent, ArcG::bitmap->get("filled: 100x10:0xFF00FF00"));
}

/// Which part of a 40 x 20 bar at 30 % shows the fill, per direction (tile path).
struct FillCase {
    // The rectangle is relative to the bar's own corner; the loop below adds the bar's position.
    ArcBarFillDirection direction;
    int                 x, y, width, height;
};

TEST_F(ArcBarTest, EachFillDirectionShowsTheFilledPartWhereItBelongs) {
    // 30 % of 40 is 12 columns and of 20 is 6 rows. Fills from the far side start at 40 - 12 = 28
    // or 20 - 6 = 14, and centred ones at (40 - 12) / 2 = 14 or (20 - 6) / 2 = 7. The outside-in
    // bands are 28 wide and 14 high, the size less the filled share.
    const FillCase cases[] = {
        {ArcBarFillDirection::LEFT_TO_RIGHT, 0, 0, 12, 20},
        {ArcBarFillDirection::RIGHT_TO_LEFT, 28, 0, 12, 20},
        {ArcBarFillDirection::TOP_TO_BOTTOM, 0, 0, 40, 6},
        {ArcBarFillDirection::BOTTOM_TO_TOP, 0, 14, 40, 6},
        {ArcBarFillDirection::HORIZONTAL_INSIDE_OUT, 14, 0, 12, 20},
        // The outside-in band is the left part of the fill image, shown in place.
        {ArcBarFillDirection::HORIZONTAL_OUTSIDE_IN, 0, 0, 28, 20},
        {ArcBarFillDirection::VERTICAL_INSIDE_OUT, 0, 7, 40, 6},
        {ArcBarFillDirection::VERTICAL_OUTSIDE_IN, 0, 0, 40, 14},
    };
    for (const FillCase& c : cases) {
        auto b = bar(c.direction, 40, 20);
        b->createFilledBar(RED, GREEN);
        b->set_value(30);
        auto px = show({b.get()});
        EXPECT_TRUE(::test::saveRender("bar-direction-" + std::to_string(int(c.direction)), viewWidth, viewHeight, px));
        // Mismatches are counted so that a wrong direction gives one failure and not up to 800.
        int wrong = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                bool     inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                uint32_t expected = inside ? GREEN : RED;
                if (at(px, 4 + x, 4 + y) != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "direction " << int(c.direction);
        // The pixels diagonally outside the two corners, (3, 3) and (4 + 40, 4 + 20), must stay
        // black: the bar draws nothing beyond its size.
        EXPECT_EQ(at(px, 3, 3), 0xFF000000u);
        EXPECT_EQ(at(px, 44, 24), 0xFF000000u);
        b->kill();
    }
}

TEST_F(ArcBarTest, BelowOneWholePercentNothingOfTheFillIsDrawn) {
    auto b = bar(ArcBarFillDirection::LEFT_TO_RIGHT, 100, 10);
    b->createFilledBar(RED, GREEN);
    // Half a percent reads as 0 percent, so the fill is left out altogether.
    b->set_value(0.5);
    auto px = show({b.get()});
    EXPECT_EQ(at(px, 4, 8), RED);
    b->set_numDivisions(3);
    // With three divisions 20 % is 0.6 of a division, which rounds down to none. The percent is
    // not zero here, so this case reaches the zero-width clip.
    b->set_value(20);
    EXPECT_EQ(b->filledLength(), 0);
    px = show({b.get()});
    EXPECT_EQ(at(px, 4, 8), RED) << "a clip of no width is an empty frame and is skipped";
}

TEST_F(ArcBarTest, AChangeOfDirectionDoesNotKeepTheLastDirectionsOffset) {
    auto b = bar(ArcBarFillDirection::RIGHT_TO_LEFT, 40, 20);
    b->createFilledBar(RED, GREEN);
    b->set_value(30);
    // Right to left, 12 filled pixels start at 40 - 12 = 28; that offset must not survive the
    // change of direction.
    EXPECT_EQ(b->filledRect().x, 28);
    b->set_fillDirection(ArcBarFillDirection::LEFT_TO_RIGHT);
    b->set_value(50);
    EXPECT_EQ(b->filledRect().x, 0);
    auto px = show({b.get()});
    EXPECT_EQ(at(px, 4, 10), GREEN);
    // Half of 40 is 20 pixels, so green covers screen columns 4 to 23 and red begins at 24.
    EXPECT_EQ(at(px, 23, 10), GREEN);
    EXPECT_EQ(at(px, 24, 10), RED);
}

TEST_F(ArcBarTest, TheBlitPathComposesBothImagesIntoTheBarsPixels) {
    // Set before the bar is made, since the bar's images depend on the path in use.
    ArcG::renderTile = false;
    ArcG::renderBlit = true;
    auto b = bar(ArcBarFillDirection::HORIZONTAL_OUTSIDE_IN, 40, 4);
    b->createFilledBar(RED, GREEN);
    b->set_value(30);
    // The leftmost 28 pixels of the fill, centred: x 6 .. 33.
    const auto& pixels = *b->get_pixels();
    EXPECT_EQ(pixels.getPixel32(5, 1), RED);
    EXPECT_EQ(pixels.getPixel32(6, 1), GREEN);
    EXPECT_EQ(pixels.getPixel32(33, 1), GREEN);
    EXPECT_EQ(pixels.getPixel32(34, 1), RED);
    // On this path the fill is part of the bar's own pixels, so there are no front frames.
    EXPECT_EQ(b->get_frontFrames(), nullptr);
    auto before = b->get_graphic();
    b->set_pixels(lang::make<dais::BitmapData>(3, 3));
    EXPECT_NE(b->get_graphic(), before) << "the blit path takes new pixels";
    // Destroyed while the blit flags still hold. The flags are static and must be put back, or
    // later tests would run on the wrong path.
    b->destroy();
    ArcG::renderTile = true;
    ArcG::renderBlit = false;
}

TEST_F(ArcBarTest, OnTheTilePathNewPixelsLeaveTheBarsGraphic) {
    auto b = bar();
    auto before = b->get_graphic();
    b->set_pixels(lang::make<dais::BitmapData>(3, 3));
    EXPECT_EQ(b->get_graphic(), before);
}

TEST_F(ArcBarTest, AParentsMemberIsReadEveryUpdateAndItsPositionFollowed) {
    auto parent = lang::make<ArcSprite>(30, 40);
    parent->scrollFactor->set(0.5, 0.25);
    // The range 0..1 matches alpha, so the value equals the parent's alpha without clamping.
    auto b = bar(ArcBarFillDirection::LEFT_TO_RIGHT, 100, 10, 0, 1);
    parent->set_alpha(0.25);
    // setParent reads the member and copies the scroll factors at once, before the first update.
    b->setParent(parent, "alpha", true, 2, -6);
    EXPECT_EQ(b->value, 0.25);
    EXPECT_EQ(b->scrollFactor->get_x(), 0.5);
    EXPECT_EQ(b->scrollFactor->get_y(), 0.25);
    parent->set_alpha(0.75);
    parent->set_x(100);
    b->update(0);
    EXPECT_EQ(b->value, 0.75);
    // The parent's position plus the offset: 100 + 2 and 40 - 6.
    EXPECT_EQ(b->get_x(), 102);
    EXPECT_EQ(b->get_y(), 34);
    // Places the bar at (1, 2) and ends the following, but the parent's member is still read: the
    // next lines rely on that.
    b->stopTrackingParent(1, 2);
    parent->set_x(200);
    b->update(0);
    EXPECT_EQ(b->get_x(), 1);
    b->parentVariable = "noSuchMember";
    b->update(0);
    EXPECT_EQ(b->value, 0) << "a missing member reads as 0";
    // The parent is not in the fixture's list, so it is destroyed by hand.
    parent->destroy();
}

TEST_F(ArcBarTest, TextFormListsRangeAndValue) {
    auto b = bar();
    b->set_value(42);
    // The range of 100 over 100 pixels makes one percent equal one unit and one pixel.
    EXPECT_EQ(b->toString(), "(min: 0 | max: 100 | range: 100 | %: 1 | px/%: 1 | value: 42)");
}

TEST_F(ArcBarTest, DestroyTwiceIsHarmless) {
    auto b = bar();
    b->trackParent(1, 1);
    b->destroy();
    // TearDown will destroy this bar once more.
    b->destroy();
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(b->positionOffset, nullptr);
}

}  // namespace
}  // namespace arc
