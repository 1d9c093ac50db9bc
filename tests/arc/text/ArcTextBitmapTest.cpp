/*
 * Checks the pixels, size and lifetime of the bitmap behind a text. Most tests draw a text, take a
 * Picture of it and compare that with positions or colours worked out by hand. Border tests first
 * take the picture without a border and build the expected one from it by shifting copies of its
 * ink. The numbers rest on a letter cell as wide and high as the font size and on a margin of 2
 * pixels on every side, so two letters at size 8 give a width of 2 * 8 + 4 = 20.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "TextFixture.h"
#include "arc/graphics/atlas/ArcAtlas.h"
#include "arc/math/ArcPoint.h"
#include "dais/text/TextField.h"

namespace arc::test {
namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF, RED = 0xFFFF0000;

using Offset = std::pair<int, int>;

// Holds a simple model of bordered text that is independent of the drawing code: ring gives the
// offsets of one outline step, expected paints them, and differences counts the pixels that do not
// match.
class ArcTextBitmapTest : public TextFixture {
protected:
    /// The picture a bordered text must have: the borderless picture's ink, in the border colour, copied to every
    /// offset, and the text itself over the copies at `textAt`; everything cut to the bitmap.
    static Picture expected(const Picture& plain, const std::vector<Offset>& copies, Offset textAt = {0, 0}) {
        Picture out{plain.width, plain.height, std::vector<uint32_t>(plain.pixels.size(), 0)};
        for (int y = 0; y < plain.height; ++y) {
            for (int x = 0; x < plain.width; ++x) {
                uint32_t& pixel = out.pixels[static_cast<size_t>(y) * plain.width + x];
                for (const Offset& o : copies) {
                    // Looks back from the target to its source: with offset {1, 1}, pixel (5, 5)
                    // is red if (4, 4) has ink in the plain picture. Near the edges the source
                    // lies outside the picture, at (-1, -1) for pixel (0, 0).
                    if (plain.inked(x - o.first, y - o.second)) pixel = RED;
                }
                // Comes after the loop over the copies, so the text wins wherever it overlaps
                // them.
                if (plain.inked(x - textAt.first, y - textAt.second)) pixel = WHITE;
            }
        }
        return out;
    }
    // The eight neighbours at the given distance, or just the four corners for the fast outline.
    static std::vector<Offset> ring(int distance, bool diagonalsOnly) {
        int                 c = distance;
        std::vector<Offset> all = {{-c, -c}, {0, -c}, {c, -c}, {c, 0}, {c, c}, {0, c}, {-c, c}, {-c, 0}};
        if (!diagonalsOnly) return all;
        return {{-c, -c}, {c, -c}, {c, c}, {-c, c}};
    }
    static int differences(const Picture& a, const Picture& b) {
        // A different size gives -1, which can never pass for the 0 the tests expect.
        if (a.width != b.width || a.height != b.height) return -1;
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
        return n;
    }
};

TEST_F(ArcTextBitmapTest, BorderCopiesLieWhereEachStyleAndQualityPutsThem) {
    struct Case {
        const char*         what;
        ArcTextBorderStyle  style;
        double              size, quality;
        Offset              shadowOffset;
        std::vector<Offset> copies;
        Offset              textAt;
    };
    auto join = [](std::vector<Offset> a, const std::vector<Offset>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Size times quality gives the number of steps, and the outermost one always lies at the full
    // size: 2 x 1 draws rings 1 and 2, 2 x 0.5 only ring 2, and quality 0 still draws that one. A
    // shadow offset of 2 is split between the two layers, the copy at 1 and the text at -1.
    Case cases[] = {
        {"shadow", ArcTextBorderStyle::SHADOW, 1, 1, {1, 1}, {{1, 1}}, {0, 0}},
        {"shadow of size 2", ArcTextBorderStyle::SHADOW, 2, 1, {1, 1}, {{1, 1}, {2, 2}}, {0, 0}},
        {"shadow offset 2", ArcTextBorderStyle::SHADOW, 1, 1, {2, 2}, {{1, 1}}, {-1, -1}},
        {"outline", ArcTextBorderStyle::OUTLINE, 1, 1, {1, 1}, ring(1, false), {0, 0}},
        {"outline of size 2", ArcTextBorderStyle::OUTLINE, 2, 1, {1, 1}, join(ring(1, false), ring(2, false)), {0, 0}},
        {"outline of size 2, half quality", ArcTextBorderStyle::OUTLINE, 2, 0.5, {1, 1}, ring(2, false), {0, 0}},
        {"outline of quality 0", ArcTextBorderStyle::OUTLINE, 2, 0, {1, 1}, ring(2, false), {0, 0}},
        {"fast outline of size 2",
         ArcTextBorderStyle::OUTLINE_FAST,
         2,
         1,
         {1, 1},
         join(ring(1, true), ring(2, true)),
         {0, 0}},
    };
    for (const Case& c : cases) {
        for (int size : {8, 16}) {
            // A new text for every combination, with its plain picture taken before the border is
            // set, so no earlier border can leak into the model.
            auto    t = arcade("AQ!", size);
            Picture plain = picture(*t);
            t->setBorderStyle(c.style, RED, c.size, c.quality);
            t->shadowOffset->set(c.shadowOffset.first, c.shadowOffset.second);
            Picture bordered = picture(*t);
            EXPECT_EQ(differences(bordered, expected(plain, c.copies, c.textAt)), 0) << c.what << " at " << size;
        }
    }
}

// Copies blended over one another would add up: two at alpha 0x80 reach about 0xC0 where they
// overlap. The outline must have 0x80 throughout and leave the text itself opaque.
TEST_F(ArcTextBitmapTest, ATranslucentOutlineHasOneAlphaEvenWhereCopiesOverlap) {
    auto    t = arcade("AQ!");
    Picture plain = picture(*t);
    t->setBorderStyle(ArcTextBorderStyle::OUTLINE, 0x80FF0000, 2);
    Picture bordered = picture(*t);
    // Opaque red serves only as a mark for border pixels in this model. The lambda lists the same
    // 16 offsets as rings 1 and 2 together.
    Picture model = expected(plain, [] {
        std::vector<Offset> all;
        for (int d : {1, 2}) {
            for (int dy : {-d, 0, d}) {
                for (int dx : {-d, 0, d}) {
                    if (dx || dy) all.emplace_back(dx, dy);
                }
            }
        }
        return all;
    }());
    int     border = 0;
    for (size_t i = 0; i < model.pixels.size(); ++i) {
        if (model.pixels[i] == WHITE) {
            EXPECT_EQ(bordered.pixels[i], WHITE) << i;
        } else if (model.pixels[i] == RED) {
            ++border;
            EXPECT_EQ(bordered.pixels[i] & 0xFFFFFF, 0xFF0000u) << i;
            // One step of tolerance for rounding in the alpha.
            EXPECT_NEAR(int(bordered.pixels[i] >> 24), 0x80, 1) << i;
        } else {
            EXPECT_EQ(bordered.pixels[i], 0u) << i;
        }
    }
    // Without any border pixel in the model, the loop would pass without having tested the
    // outline.
    EXPECT_GT(border, 0);
}

TEST_F(ArcTextBitmapTest, AFullyTransparentBorderColourHidesTheBorder) {
    auto    t = arcade("AQ!");
    Picture plain = picture(*t);
    // Names a border style but no border colour, and the colour then reads as 0, whose alpha is
    // zero as well.
    t->setFormat(ARCADE_N, 8, WHITE, std::nullopt, ArcTextBorderStyle::OUTLINE);
    EXPECT_EQ(t->get_borderColor(), 0u);
    EXPECT_EQ(differences(picture(*t), plain), 0);
}

TEST_F(ArcTextBitmapTest, ASpanWithoutBorderColourGetsABlackBorder) {
    auto t = arcade("AB");
    t->setBorderStyle(ArcTextBorderStyle::OUTLINE, RED);
    // Covers the second letter only and sets a text colour but no border colour.
    t->addFormat(lang::make<ArcTextFormat>(0x00FF00), 1, 2);
    Picture p = picture(*t);
    // Each copy draws both letters, the first with a red border and the second with a black one.
    int leftmostBlack = p.width, rightmostRed = p.rightmost(RED);
    // Runs from right to left, so the last column stored is the leftmost with black in it; p.width
    // means none was found.
    for (int x = p.width - 1; x >= 0; --x) {
        for (int y = 0; y < p.height; ++y) {
            if (p.at(x, y) == 0xFF000000u) leftmostBlack = x;
        }
    }
    // Rules out a picture without black, for which the next check would hold by itself.
    EXPECT_LT(leftmostBlack, p.width);
    // The second letter's cell starts at column 2 + 8 = 10, and its outline may reach one column
    // further left.
    EXPECT_GE(leftmostBlack, 2 + 8 - 1);
    EXPECT_GE(rightmostRed, 0);
    // The first letter ends at column 9 at the latest, so its red outline reaches column 10 at
    // most.
    EXPECT_LE(rightmostRed, 2 + 8);
    EXPECT_EQ(p.rightmost(0xFF000000u), p.rightmost(0xFF00FF00u) + 1);
}

TEST_F(ArcTextBitmapTest, TheBitmapIsRemadeOnlyWhenItsSizeChanges) {
    auto t = arcade("AB");
    auto first = t->get_graphic();
    // Copies the key, since the graphic is about to be thrown out of the cache and the key is
    // needed to look it up afterwards.
    auto firstKey = *first->key;
    EXPECT_EQ(firstKey.rfind("text", 0), 0u);

    // Two letters of the same size need the same bitmap size, so the graphic must be kept and only
    // painted anew.
    t->set_text("CD");
    t->draw();
    EXPECT_EQ(t->get_graphic(), first);

    t->set_size(16);
    t->draw();
    auto second = t->get_graphic();
    EXPECT_NE(second, first);
    EXPECT_NE(*second->key, firstKey);
    // The old bitmap has left the cache, although the test still holds a reference to it.
    EXPECT_EQ(ArcG::bitmap->get(firstKey), nullptr);
    EXPECT_EQ(ArcG::bitmap->get(*second->key), second);
    EXPECT_EQ(t->get_width(), 2 * 16 + 4);
}

TEST_F(ArcTextBitmapTest, AnEmptyTextKeepsItsHeightAndDrawsNothing) {
    auto t = arcade("AB", 16);
    t->set_text("");
    Picture p = picture(*t);
    // One line of 16 plus the margin of 4, the same as with letters.
    EXPECT_EQ(p.height, 20);
    EXPECT_EQ(p.inkCount(), 0);
}

TEST_F(ArcTextBitmapTest, WidthReadRightAfterATextChangeIsTheNewWidth) {
    auto t = arcade("AB");
    EXPECT_EQ(t->get_width(), 20);
    t->set_text("ABCD");
    // No draw in between: reading the size has to bring the text up to date by itself, here to 4 *
    // 8 + 4.
    EXPECT_EQ(t->get_width(), 36);
    t->set_text("A\nB");
    EXPECT_EQ(t->get_height(), 2 * 8 + 4);
}

TEST_F(ArcTextBitmapTest, RangesPastTheEndOfTheTextAreLeftOut) {
    auto t = arcade("AB");
    t->addFormat(lang::make<ArcTextFormat>(0x00FF00), 0, 1);
    // The text has the indices 0 and 1, so this range starts right at its end and the next one far
    // behind it. Neither red nor blue may appear, and the second letter stays white.
    t->addFormat(lang::make<ArcTextFormat>(0xFF0000), 2, 4);
    t->addFormat(lang::make<ArcTextFormat>(0x0000FF), 7, 9);
    Picture               p = picture(*t);
    std::vector<uint32_t> colours;
    for (uint32_t pixel : p.pixels) {
        // Collects each colour once and skips clear pixels; sorting then makes the order
        // independent of where the letters lie.
        if (pixel && std::find(colours.begin(), colours.end(), pixel) == colours.end()) colours.push_back(pixel);
    }
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF00FF00, WHITE}));
}

TEST_F(ArcTextBitmapTest, ChangingTheBorderColourToTranslucentAfterAResizeStillBordersTheWholeText) {
    auto t = arcade("A");
    t->setBorderStyle(ArcTextBorderStyle::OUTLINE, 0x80FF0000);
    picture(*t);
    // Going opaque while the text grows from 12 to 36 pixels wide, and translucent again
    // afterwards, would expose anything kept at the size of the first translucent drawing.
    t->set_borderColor(RED);
    t->set_text("ABCD");
    picture(*t);
    t->set_borderColor(0x80FF0000);
    Picture p = picture(*t);
    // The last letter's outline, right of its rightmost column.
    int  edge = p.rightmost(WHITE) + 1;
    bool bordered = false;
    for (int y = 0; y < p.height; ++y) bordered = bordered || p.at(edge, y) == 0x80FF0000u;
    // Column 26 is where the fourth letter's cell starts, so the edge looked at belongs to the
    // last letter and not to an earlier one.
    EXPECT_GT(edge, 3 * 8 + 2);
    EXPECT_TRUE(bordered);
}

TEST_F(ArcTextBitmapTest, StampOnAtlasMovesTheBitmapIntoTheAtlas) {
    auto t = arcade("AB");
    // Leaves the text changed but not drawn, so stamping has to draw it first. The frame width of
    // 28 below belongs to three letters, while two would give 20.
    t->set_text("ABC");
    auto small = ArcPoint::get(16, 16), large = ArcPoint::get(64, 64);
    auto atlas = lang::make<ArcAtlas>("texts", false, 1, false, small, large);
    ASSERT_TRUE(t->stampOnAtlas(*atlas));
    EXPECT_FALSE(t->isMarked());
    EXPECT_EQ(t->get_graphic(), atlas->get_graphic());
    EXPECT_EQ(t->frameWidth, 3 * 8 + 4);

    // This atlas cannot grow beyond 16 x 16, too small for a text 28 pixels wide. The refusal must
    // leave the text with the frames it had.
    auto tiny = lang::make<ArcAtlas>("tiny", false, 1, false, small, small);
    auto before = t->get_frames();
    EXPECT_FALSE(t->stampOnAtlas(*tiny));
    EXPECT_EQ(t->get_frames(), before);
    small->put();
    large->put();
    // The text goes first, as it still shows the graphic owned by the atlas.
    t->destroy();
    atlas->destroy();
    tiny->destroy();
}

}  // namespace
}  // namespace arc::test
