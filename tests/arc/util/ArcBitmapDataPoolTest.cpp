/*
 * Checks the bitmap pool through its static calls: bitmaps go in with put, come back through get,
 * and the oldest are disposed once the limit is passed. The pool's state outlives a single test,
 * so the fixture resets both its contents and its limit around each one. Tests keep their own
 * shared pointers to pooled bitmaps, which lets them compare identity and ask isDisposed after the
 * pool has let go.
 */
#include "arc/util/ArcBitmapDataPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "dais/display/BitmapData.h"
#include "lang/Object.h"

namespace arc {
namespace {

using Bitmap = std::shared_ptr<dais::BitmapData>;

/// An empty pool of the default size before and after every test.
class ArcBitmapDataPoolTest : public testing::Test {
protected:
    void        SetUp() override { reset(); }
    void        TearDown() override { reset(); }
    // The limit is restored along with the contents because tests lower it to 2 and 0, and a limit
    // left at 0 would make the pool dispose whatever the next test puts.
    static void reset() {
        ArcBitmapDataPool::clear();
        ArcBitmapDataPool::set_maxLength(8);
    }
    // The fill colour differs from both get's white and the 0 asked for below, so an untouched
    // pixel can be told from a refilled one.
    static Bitmap bitmap(int width, int height, bool transparent = true) {
        return lang::make<dais::BitmapData>(width, height, transparent, 0xFF336699);
    }
};

TEST_F(ArcBitmapDataPoolTest, AnEmptyPoolMakesANewWhiteBitmap) {
    Bitmap made = ArcBitmapDataPool::get(10, 10);
    EXPECT_EQ(made->get_width(), 10);
    EXPECT_EQ(made->get_height(), 10);
    EXPECT_TRUE(made->get_transparent());
    EXPECT_EQ(made->getPixel32(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 0);
}

TEST_F(ArcBitmapDataPoolTest, ALargerPooledBitmapComesBackWithOnlyTheAskedAreaFilled) {
    Bitmap big = bitmap(32, 32);
    ArcBitmapDataPool::put(big);
    Bitmap taken = ArcBitmapDataPool::get(16, 16, true, 0u);
    EXPECT_EQ(taken, big);
    // The filled area covers 0 to 15 on both axes, so (15, 15) is its last pixel and (16, 15) the
    // first one beyond its right edge.
    EXPECT_EQ(taken->getPixel32(15, 15), 0u);
    EXPECT_EQ(taken->getPixel32(16, 15), 0xFF336699u);
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 0);
}

TEST_F(ArcBitmapDataPoolTest, ExactSizeAndTransparencyMustMatch) {
    Bitmap big = bitmap(32, 32);
    ArcBitmapDataPool::put(big);
    Bitmap exact = ArcBitmapDataPool::get(16, 16, true, std::nullopt, true);
    EXPECT_NE(exact, big);
    EXPECT_EQ(exact->get_width(), 16);
    Bitmap opaque = ArcBitmapDataPool::get(8, 8, false);
    EXPECT_NE(opaque, big);
    EXPECT_FALSE(opaque->get_transparent());
    // Neither miss removed the pooled bitmap, and the two new ones made by get were not added, so
    // the count is still 1.
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 1);
    EXPECT_EQ(ArcBitmapDataPool::get(32, 32), big) << "without a fill colour the old pixels stay";
    EXPECT_EQ(big->getPixel32(0, 0), 0xFF336699u);
}

TEST_F(ArcBitmapDataPoolTest, TheMostRecentlyPutMatchWins) {
    Bitmap older = bitmap(8, 8), newer = bitmap(8, 8);
    ArcBitmapDataPool::put(older);
    ArcBitmapDataPool::put(newer);
    EXPECT_EQ(ArcBitmapDataPool::get(4, 4), newer);
    EXPECT_EQ(ArcBitmapDataPool::get(4, 4), older);
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 0);
}

TEST_F(ArcBitmapDataPoolTest, ANinthPutEvictsAndDisposesTheOldest) {
    std::vector<Bitmap> put;
    for (int i = 0; i < 9; ++i) {
        put.push_back(bitmap(i + 1, 1));
        ArcBitmapDataPool::put(put.back());
    }
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 8);
    EXPECT_TRUE(put[0]->isDisposed());
    for (int i = 1; i < 9; ++i) EXPECT_FALSE(put[i]->isDisposed());
    // The eight bitmaps left are all large enough for 1 x 1; getting the 9 x 1 one shows that the
    // newest fit is taken, not the closest size.
    EXPECT_EQ(ArcBitmapDataPool::get(1, 1), put[8]) << "the newest is at the head";
}

TEST_F(ArcBitmapDataPoolTest, ShrinkingTheLimitEvictsTheOldest) {
    std::vector<Bitmap> put;
    for (int i = 0; i < 5; ++i) {
        put.push_back(bitmap(4, 4));
        ArcBitmapDataPool::put(put.back());
    }
    // With five pooled, a limit of 2 drops put[0] to put[2] at once, without waiting for another
    // put.
    EXPECT_EQ(ArcBitmapDataPool::set_maxLength(2), 2);
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(put[i]->isDisposed()) << i;
    EXPECT_EQ(ArcBitmapDataPool::get(4, 4), put[4]);
    EXPECT_EQ(ArcBitmapDataPool::get(4, 4), put[3]);
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 0);
}

TEST_F(ArcBitmapDataPoolTest, ClearDisposesEveryPooledBitmap) {
    Bitmap a = bitmap(2, 2), b = bitmap(3, 3);
    ArcBitmapDataPool::put(a);
    ArcBitmapDataPool::put(b);
    ArcBitmapDataPool::clear();
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 0);
    EXPECT_TRUE(a->isDisposed());
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(ArcBitmapDataPool::get(2, 2)->get_width(), 2);
}

TEST_F(ArcBitmapDataPoolTest, ABitmapPutTwiceIsKeptOnce) {
    Bitmap twice = bitmap(8, 8);
    ArcBitmapDataPool::put(twice);
    ArcBitmapDataPool::put(twice);
    ArcBitmapDataPool::put(nullptr);
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 1);
    EXPECT_EQ(ArcBitmapDataPool::get(8, 8), twice);
    EXPECT_NE(ArcBitmapDataPool::get(8, 8), twice) << "never handed out to two callers";
}

TEST_F(ArcBitmapDataPoolTest, ALimitBelowOneKeepsNothing) {
    ArcBitmapDataPool::set_maxLength(0);
    Bitmap dropped = bitmap(4, 4);
    ArcBitmapDataPool::put(dropped);
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 0);
    EXPECT_TRUE(dropped->isDisposed());
}

}  // namespace
}  // namespace arc
