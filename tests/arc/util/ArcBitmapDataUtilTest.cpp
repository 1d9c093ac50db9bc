/*
 * Checks the bitmap helpers by pixel values: padding of frame sheets, channel mixing, comparison
 * and colour replacement. Sources are either one flat colour or numbered pixels, whose colour
 * tells where they came from, so a shifted copy shows up as a wrong value. merge writes its
 * clipping back into the rectangle and point it is given, which the tests read after the call.
 * compare returns either an int code or a bitmap, and replaceColor returns a result that tests
 * false when nothing matched.
 */
#include "arc/util/ArcBitmapDataUtil.h"

#include <gtest/gtest.h>

#include <vector>

#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/display/BitmapData.h"
#include "lang/Object.h"

namespace arc {
namespace {

using Bitmap = std::shared_ptr<dais::BitmapData>;

Bitmap filled(int width, int height, uint32_t color) {
    return lang::make<dais::BitmapData>(width, height, true, color);
}

/// Pixel (x, y) = 0xFF000000 | x << 8 | y.
Bitmap numbered(int width, int height) {
    auto bitmap = filled(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap->setPixel32(x, y, 0xFF000000u | uint32_t(x) << 8 | uint32_t(y));
    }
    return bitmap;
}

TEST(ArcBitmapDataUtilTest, PaddingAFrameSheetSpacesTheFramesAndRepeatsTheirEdges) {
    Bitmap   sheet = numbered(64, 32);
    ArcPoint frameSize, spacing, border;
    frameSize.set(16, 16);
    spacing.set(2, 2);
    border.set(1, 1);
    Bitmap padded = ArcBitmapDataUtil::addSpacesAndBorders(sheet, &frameSize, &spacing, &border);
    // Each 16 pixel frame grows to 18 with its border, and gaps of 2 lie only between frames: 4 *
    // 18 + 3 * 2 = 78 across and 2 * 18 + 2 = 38 down.
    ASSERT_EQ(padded->get_width(), 78);
    ASSERT_EQ(padded->get_height(), 38);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            // One step is 16 + 2 + 2 = 20 pixels, and the added 1 skips the border in front of the
            // frame's own pixels.
            int left = 20 * i + 1, top = 20 * j + 1;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    ASSERT_EQ(padded->getPixel32(left + x, top + y), sheet->getPixel32(16 * i + x, 16 * j + y));
                }
            }
            // Edges repeated one pixel outward, corners taking the corner pixels.
            EXPECT_EQ(padded->getPixel32(left - 1, top + 5), sheet->getPixel32(16 * i, 16 * j + 5));
            EXPECT_EQ(padded->getPixel32(left + 16, top + 5), sheet->getPixel32(16 * i + 15, 16 * j + 5));
            EXPECT_EQ(padded->getPixel32(left + 5, top - 1), sheet->getPixel32(16 * i + 5, 16 * j));
            EXPECT_EQ(padded->getPixel32(left + 5, top + 16), sheet->getPixel32(16 * i + 5, 16 * j + 15));
            EXPECT_EQ(padded->getPixel32(left - 1, top - 1), sheet->getPixel32(16 * i, 16 * j));
        }
    }
    EXPECT_EQ(padded->getPixel32(18, 5), 0u) << "the spacing stays transparent";
}

TEST(ArcBitmapDataUtilTest, PaddingWithOnlyABitmapCopiesIt) {
    Bitmap sheet = numbered(5, 3);
    Bitmap copy = ArcBitmapDataUtil::addSpacesAndBorders(sheet);
    EXPECT_EQ(ArcBitmapDataUtil::compare(sheet, copy), ArcBitmapDataUtil::Comparison(0));
}

TEST(ArcBitmapDataUtilTest, MergeMixesChannelsByTheirMultipliers) {
    Bitmap          source = filled(4, 4, 0xFF804020), dest = filled(4, 4, 0x80000000);
    dais::Rectangle rect(0, 0, 4, 4);
    dais::Point     point(0, 0);
    ArcBitmapDataUtil::merge(*source, rect, *dest, point, 256, 0, 128, 256);
    // A multiplier of 256 takes the source channel whole and 0 keeps the destination: red 0x80 and
    // alpha 0xFF come over, green stays 0, and blue is 0x20 * 128 / 256 = 0x10.
    EXPECT_EQ(dest->getPixel32(3, 3), 0xFF800010u);
    EXPECT_EQ(ArcBitmapDataUtil::mergeColorComponent(10, 200, 0), 200);
    EXPECT_EQ(ArcBitmapDataUtil::mergeColorComponent(10, 200, 256), 10);
}

TEST(ArcBitmapDataUtilTest, MergeFromALeftOfSourceRectangleMovesThePoint) {
    Bitmap          source = numbered(10, 2), dest = filled(20, 2, 0);
    dais::Rectangle rect(-4, 0, 8, 2);
    dais::Point     point(0, 0);
    ArcBitmapDataUtil::merge(*source, rect, *dest, point, 256, 256, 256, 256);
    // Four columns of the rectangle lie left of the source, so it and the point both move right by
    // 4 and the width drops from 8 to 4. Destination columns 4 to 7 are written; 3 and 8 stay
    // empty.
    EXPECT_EQ(point.x, 4);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, 4);
    EXPECT_EQ(dest->getPixel32(3, 0), 0u);
    EXPECT_EQ(dest->getPixel32(4, 0), source->getPixel32(0, 0));
    EXPECT_EQ(dest->getPixel32(7, 1), source->getPixel32(3, 1));
    EXPECT_EQ(dest->getPixel32(8, 0), 0u);
}

TEST(ArcBitmapDataUtilTest, MergeStaysInsideBothBitmaps) {
    // Rounding 0.5 .. 8 up to 1 .. 9 would reach one column past the source and mix nothing into the last one.
    Bitmap          source = filled(8, 1, 0xFFFFFFFF), dest = filled(8, 1, 0xFF0000FF);
    dais::Rectangle rect(0.5, 0, 7.5, 1);
    dais::Point     point(0, 0);
    ArcBitmapDataUtil::merge(*source, rect, *dest, point, 128, 128, 128, 128);
    // The left edge 0.5 becomes 1 while the right edge stays at 8, leaving 7 columns: source 1 to
    // 7 go to destination 0 to 6, and column 7 keeps its blue. Red and green mix to 255 * 128 /
    // 256 = 127.5, cut to 0x7F.
    EXPECT_EQ(rect.x + rect.width, 8);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(dest->getPixel32(x, 0), 0xFF7F7FFFu) << x;
    EXPECT_EQ(dest->getPixel32(7, 0), 0xFF0000FFu);
    // An area reaching past the destination's right and bottom edges is cut to it.
    Bitmap          small = filled(4, 4, 0);
    dais::Rectangle whole(0, 0, 8, 8);
    dais::Point     corner(2, 3);
    ArcBitmapDataUtil::merge(*numbered(8, 8), whole, *small, corner, 256, 256, 256, 256);
    // From (2, 3) a 4 x 4 destination has room for only 2 x 1 pixels, so its last pixel (3, 3)
    // gets source pixel (1, 0).
    EXPECT_EQ(whole.width, 2);
    EXPECT_EQ(whole.height, 1);
    EXPECT_EQ(small->getPixel32(3, 3), 0xFF000100u);
}

TEST(ArcBitmapDataUtilTest, CompareGivesCodesOrADifferenceBitmap) {
    Bitmap a = filled(10, 10, 0xFF0A0000);
    EXPECT_EQ(std::get<int>(ArcBitmapDataUtil::compare(a, a)), 0);
    // Both sizes differ here and the code for the width wins; the next line has equal widths and
    // gets the code for the height.
    EXPECT_EQ(std::get<int>(ArcBitmapDataUtil::compare(a, filled(12, 8, 0))), -3);
    EXPECT_EQ(std::get<int>(ArcBitmapDataUtil::compare(a, filled(10, 8, 0))), -4);
    EXPECT_EQ(std::get<int>(ArcBitmapDataUtil::compare(a, filled(10, 10, 0xFF0A0000))), 0);
    Bitmap b = filled(10, 10, 0xFF0A0000);
    b->setPixel32(2, 3, 0xFF140000);
    b->setPixel32(4, 5, 0x800A0000);
    auto diff = std::get<Bitmap>(ArcBitmapDataUtil::compare(a, b));
    // Red is 0x0A - 0x14 = -10, which wraps to 0xF6 under a full alpha. Where the alpha was
    // changed instead, the result is white with the alpha difference 0xFF - 0x80 = 0x7F. Equal
    // pixels give 0.
    EXPECT_EQ(diff->getPixel32(2, 3), 0xFFF60000u);
    EXPECT_EQ(diff->getPixel32(4, 5), 0x7FFFFFFFu);
    EXPECT_EQ(diff->getPixel32(0, 0), 0u);
    EXPECT_EQ(ArcBitmapDataUtil::getDiff(0, 255), 1);
    EXPECT_EQ(ArcBitmapDataUtil::getMemorySize(*filled(100, 50, 0)), 20000);
}

TEST(ArcBitmapDataUtilTest, ReplaceColorReportsWhatChanged) {
    Bitmap bitmap = filled(4, 2, 0xFF000000);
    EXPECT_FALSE(ArcBitmapDataUtil::replaceColor(*bitmap, 0xFFFF0000, 0xFF00FF00));
    bitmap->setPixel32(2, 0, 0xFFFF0000);
    bitmap->setPixel32(1, 1, 0xFFFF0000);
    auto unfetched = ArcBitmapDataUtil::replaceColor(*bitmap, 0xFFFF0000, 0xFF00FF00);
    ASSERT_TRUE(unfetched);
    // A match without fetching gives an empty list rather than a false result, so a caller can
    // still tell that something was replaced.
    EXPECT_TRUE(unfetched->empty());
    EXPECT_EQ(bitmap->getPixel32(2, 0), 0xFF00FF00u);
    auto positions = ArcBitmapDataUtil::replaceColor(*bitmap, 0xFF00FF00, 0xFF0000FF, true);
    ASSERT_EQ(positions->size(), 2u);
    EXPECT_EQ((*positions)[0]->get_x(), 2);
    EXPECT_EQ((*positions)[0]->get_y(), 0);
    EXPECT_EQ((*positions)[1]->get_x(), 1);
    EXPECT_EQ((*positions)[1]->get_y(), 1);
    for (ArcPoint* p : *positions) p->put();
    ArcRect narrow;
    narrow.set(0, 0, 2, 2);
    // The region covers columns 0 and 1 of both rows, so (1, 1) is inside and (2, 0) is not.
    auto inside = ArcBitmapDataUtil::replaceColor(*bitmap, 0xFF0000FF, 0xFFFFFFFF, true, &narrow);
    EXPECT_EQ(inside->size(), 1u) << "the region limits the scan";
    for (ArcPoint* p : *inside) p->put();
}

TEST(ArcBitmapDataUtilTest, ReplaceColorVisitsOnlyPixelsInsideTheBitmap) {
    // Reading past the edge gives 0; a region past it must not report positions that hold no pixel.
    Bitmap  bitmap = filled(4, 2, 0);
    ArcRect past;
    past.set(2, 1, 10, 10);
    auto positions = ArcBitmapDataUtil::replaceColor(*bitmap, 0, 0xFFFFFFFF, true, &past);
    // The region spans columns 2 to 11 and rows 1 to 10, but only (2, 1) and (3, 1) exist in a 4 x
    // 2 bitmap.
    ASSERT_EQ(positions->size(), 2u);
    for (ArcPoint* p : *positions) {
        EXPECT_LT(p->get_x(), 4);
        EXPECT_LT(p->get_y(), 2);
        p->put();
    }
    ArcRect before;
    before.set(-2, -1, 3, 3);
    auto corner = ArcBitmapDataUtil::replaceColor(*bitmap, 0, 0xFFFFFFFF, true, &before);
    ASSERT_EQ(corner->size(), 1u);
    EXPECT_EQ((*corner)[0]->get_x(), 0);
    (*corner)[0]->put();
}

}  // namespace
}  // namespace arc
