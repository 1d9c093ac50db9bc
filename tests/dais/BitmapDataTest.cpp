/*
 * Checks the pixel results of a software bitmap by building bitmaps a few pixels wide, changing
 * them and comparing single pixels, as 0xAARRGGBB words, with values worked out by hand.
 * Rectangles are half-open: right and bottom edges lie outside, so probes often sit on both sides
 * of an edge. Coordinates outside a live bitmap pass quietly, whereas pixel access after dispose
 * throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "lang/Error.h"

using namespace dais;

TEST(BitmapData, FillRectSetAndGetPixelsOnTransparentAndOpaqueBitmaps) {
    auto transparent = lang::make<BitmapData>(4, 3, true, 0x00000000);
    auto opaque = lang::make<BitmapData>(4, 3, false, 0x00123456);
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF123456u);  // an opaque bitmap has no alpha
    EXPECT_EQ(transparent->get_rect(), Rectangle(0, 0, 4, 3));
    for (auto& b : {transparent, opaque}) {
        b->fillRect(Rectangle(-2, 1, 4, 9), 0x80FF0000);  // cut to the bitmap: x 0..2, y 1..3
        b->setPixel32(3, 0, 0x40000000 | 0xABCDEF);
        b->setPixel32(9, 9, 0xFFFFFFFF);  // outside: nothing
    }
    EXPECT_EQ(transparent->getPixel32(1, 2), 0x80FF0000u);
    // The fill colour is stored, not blended: red stays 0xFF and the opaque bitmap just forces the
    // alpha 0x80 to 0xFF.
    EXPECT_EQ(opaque->getPixel32(1, 2), 0xFFFF0000u);
    EXPECT_EQ(transparent->getPixel32(2, 2), 0u);
    EXPECT_EQ(transparent->getPixel32(3, 0), 0x40ABCDEFu);
    EXPECT_EQ(transparent->getPixel(3, 0), 0xABCDEFu);
    EXPECT_EQ(transparent->getPixel32(-1, 0), 0u);
    transparent->setPixel(3, 0, 0x010203);  // alpha stays
    EXPECT_EQ(transparent->getPixel32(3, 0), 0x40010203u);
}

TEST(BitmapData, TakesAListOfPixelsAsItsOwnStorage) {
    std::vector<uint32_t> pixels{0x80FF0000, 0xFF00FF00, 0x00000000, 0x12345678, 0xFFFFFFFF, 0x01020304};
    // Taken before the move, as a moved vector hands over its buffer: an equal address afterwards
    // proves that nothing was copied.
    const uint32_t*       storage = pixels.data();
    auto                  bitmap = lang::make<BitmapData>(3, 2, std::move(pixels));
    EXPECT_EQ(bitmap->pixels().data(), storage) << "the decoded pixels are not copied";
    EXPECT_TRUE(bitmap->get_transparent());
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0x80FF0000u);
    EXPECT_EQ(bitmap->getPixel32(2, 1), 0x01020304u);

    auto shortList = lang::make<BitmapData>(2, 2, std::vector<uint32_t>{0xFF0000FF});
    EXPECT_EQ(shortList->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(shortList->getPixel32(1, 1), 0u) << "what the list lacks is transparent black";
    auto longList = lang::make<BitmapData>(1, 1, std::vector<uint32_t>{0xFF0000FF, 0xFFFFFFFF});
    EXPECT_EQ(longList->pixels().size(), 1u);
    auto empty = lang::make<BitmapData>(0, 5, std::vector<uint32_t>{0xFF0000FF});
    EXPECT_EQ(empty->get_width(), 0);
    EXPECT_EQ(empty->get_height(), 0);
    EXPECT_TRUE(empty->pixels().empty());
}

TEST(BitmapData, CopyPixelsReplacesOrMergesAndClipsAtEveryEdge) {
    auto source = lang::make<BitmapData>(3, 3, true, 0x80FF0000);
    source->setPixel32(0, 0, 0xFF00FF00);
    auto target = lang::make<BitmapData>(4, 4, true, 0xFF0000FF);
    target->copyPixels(*source, Rectangle(0, 0, 3, 3), Point(-1, 2));  // source 1..3 x 0..2 lands at 0..2 x 2..4
    // Target (0, 2) takes source (1, 0), so it is red; the green source pixel (0, 0) would land at
    // x = -1 and is lost. Without the merge flag the source alpha 0x80 replaces the target's 0xFF.
    EXPECT_EQ(target->getPixel32(0, 2), 0x80FF0000u);
    EXPECT_EQ(target->getPixel32(1, 3), 0x80FF0000u);
    EXPECT_EQ(target->getPixel32(2, 2), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(0, 1), 0xFF0000FFu);

    target->copyPixels(*source, Rectangle(1, 1, 1, 1), Point(3, 0), nullptr, nullptr, true);
    // Alpha 0x80 is 128 of 255: red 255 * 128 / 255 = 128 = 0x80, blue 255 * 127 / 255 = 127 =
    // 0x7F, and the opaque target stays opaque.
    EXPECT_EQ(target->getPixel32(3, 0), 0xFF80007Fu);                   // half red over blue
    target->copyPixels(*source, Rectangle(-1, -1, 2, 2), Point(0, 0));  // only the source's (0, 0) exists
    // Clipping the source shifts the destination with it: source (0, 0) lies one pixel in from the
    // rectangle's corner (-1, -1), so it lands at (1, 1).
    EXPECT_EQ(target->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF0000FFu);

    auto strip = lang::make<BitmapData>(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) strip->setPixel32(x, 0, 0xFF000000u | uint32_t(x));
    // A plain left-to-right copy would read pixels it had just written and smear pixel 0 over the
    // strip; the right result is 0, 0, 1, 2.
    strip->copyPixels(*strip, Rectangle(0, 0, 3, 1), Point(1, 0));  // overlapping copy within one bitmap
    EXPECT_EQ(strip->getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(strip->getPixel32(3, 0), 0xFF000002u);
}

TEST(BitmapData, CopyPixelsWithRectanglesFarOutOfRangeCopiesOnlyWhatExists) {
    auto                              source = lang::make<BitmapData>(2, 2, true, 0xFFFF0000);
    auto                              target = lang::make<BitmapData>(2, 2, true, 0);
    const double                      nan = std::nan(""), huge = 1e300;
    // Converting a NaN or out-of-range double to int is undefined in C++, so the limits must be
    // applied before any conversion. In the last pair the source ends at -1e300 + 1e300 = 0, just
    // before the first column.
    const std::pair<Rectangle, Point> nothing[] = {
        {Rectangle(nan, 0, 2, 2), Point(0, 0)},   {Rectangle(0, 0, nan, 2), Point(0, 0)},
        {Rectangle(0, 0, -huge, 2), Point(0, 0)}, {Rectangle(huge, huge, 2, 2), Point(0, 0)},
        {Rectangle(0, 0, 2, 2), Point(-huge, 0)}, {Rectangle(-huge, 0, huge, 2), Point(huge, 0)},
    };
    for (const auto& [rect, at] : nothing) {
        target->copyPixels(*source, rect, at);
        EXPECT_EQ(target->getPixel32(0, 0), 0u) << rect.x << " " << rect.width << " " << at.x;
    }
    target->copyPixels(*source, Rectangle(0, 0, huge, huge), Point(0, 0));
    EXPECT_EQ(target->getPixel32(1, 1), 0xFFFF0000u);
}

TEST(BitmapData, DrawWithMatrixColourTransformAndClip) {
    auto source = lang::make<BitmapData>(2, 2, true, 0xFFFFFFFF);
    source->setPixel32(1, 1, 0x00000000);
    auto           target = lang::make<BitmapData>(8, 8, false, 0xFF000000);
    Matrix         m(2, 0, 0, 2, 2, 2);  // source pixel = 2 x 2 target pixels at (2, 2)
    ColorTransform ct(1, 0.5, 0, 1, 0, 0, 10, 0);
    // The clip is in target coordinates. Source column 1 covers x 4..6, so column 4 is kept and
    // column 5 is cut.
    Rectangle      clip(0, 0, 5, 8);
    target->draw(*source, &m, &ct, &clip);
    // White becomes red 255 * 1 = 255, green 255 * 0.5 = 127.5 rounded to 128 = 0x80, and blue 255
    // * 0 + 10 = 0x0A.
    EXPECT_EQ(target->getPixel32(2, 2), 0xFFFF800Au);
    EXPECT_EQ(target->getPixel32(4, 3), 0xFFFF800Au);
    EXPECT_EQ(target->getPixel32(5, 2), 0xFF000000u);  // clipped
    EXPECT_EQ(target->getPixel32(4, 4), 0xFF000000u);  // the transparent texel leaves the target
    EXPECT_EQ(target->getPixel32(1, 1), 0xFF000000u);

    auto viaBitmap = lang::make<BitmapData>(4, 4, true, 0);
    auto bitmap = lang::make<Bitmap>(source);
    bitmap->set_x(100);  // a drawn object's own position does not apply
    viaBitmap->draw(*bitmap);
    EXPECT_EQ(viaBitmap->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(viaBitmap->getPixel32(1, 1), 0u);
}

TEST(BitmapData, ColorTransformCloneAndDispose) {
    auto b = lang::make<BitmapData>(2, 2, true, 0xFF808080);
    b->colorTransform(Rectangle(0, 0, 1, 2), ColorTransform(2, 0, 1, 0.5, 0, 16, 0, 0));
    // Red 128 * 2 = 256 is capped at 255, green is 0 + 16 = 0x10, blue is unchanged and alpha 255
    // * 0.5 = 127.5 rounds to 0x80.
    EXPECT_EQ(b->getPixel32(0, 0), 0x80FF1080u);
    EXPECT_EQ(b->getPixel32(1, 0), 0xFF808080u);
    auto copy = b->clone();
    b->setPixel32(0, 0, 0);
    EXPECT_EQ(copy->getPixel32(0, 0), 0x80FF1080u);
    b->dispose();
    EXPECT_EQ(b->get_width(), 0);
    EXPECT_TRUE(b->isDisposed());
    EXPECT_THROW(b->getPixel32(0, 0), lang::Error);
    EXPECT_THROW(b->fillRect(Rectangle(0, 0, 1, 1), 0), lang::Error);
    EXPECT_THROW(copy->copyPixels(*b, Rectangle(0, 0, 1, 1), Point()), lang::Error);
    EXPECT_THROW(b->clone(), lang::Error);
    b->dispose();  // twice is harmless
}
