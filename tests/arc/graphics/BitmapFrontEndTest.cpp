/*
 * Checks the cache that files graphics by key: how it makes keys and which graphics its clean-up
 * calls remove. The key tests fill the cache with tiny graphics to force name clashes and watch
 * the counter behind the numbered keys. The clean-up tests set the persist flag, the use count and
 * the destroy flag in different mixes, then compare what each call leaves. They work on the one
 * global cache, so the order of steps within a test matters.
 */
#include "arc/graphics/BitmapFrontEnd.h"

#include "GraphicsFixture.h"
#include "arc/graphics/frames/ArcImageFrame.h"

namespace arc {

/// The cache's counter of unique keys, which the tests read and rewind.
struct BitmapFrontEndTestAccess {
    static int& lastUniqueKeyIndex(BitmapFrontEnd& cache) { return cache._lastUniqueKeyIndex; }
};

}  // namespace arc

using namespace arc;

using BitmapFrontEndKeys = GraphicsTest;
using BitmapFrontEndCleanUp = GraphicsTest;

namespace {

// Takes up a key with a 1 x 1 graphic. The returned handle is dropped, since the cache keeps the
// entry itself.
void cache(const std::string& key) {
    ArcGraphic::fromRectangle(1, 1, 0, false, key);
}

}  // namespace

TEST_F(BitmapFrontEndKeys, UniqueKeysCountOnFromOneSharedCounter) {
    auto& bitmap = *ArcG::bitmap;
    // A free base is returned as it is, without a number and without moving the counter.
    EXPECT_EQ(bitmap.getUniqueKey(), "pixels");
    EXPECT_EQ(BitmapFrontEndTestAccess::lastUniqueKeyIndex(bitmap), 0);
    cache("pixels");
    EXPECT_EQ(bitmap.getUniqueKey(), "pixels1");
    EXPECT_EQ(BitmapFrontEndTestAccess::lastUniqueKeyIndex(bitmap), 1);
    cache("pixels1");
    cache("pixels2");
    // Rewinding forces the search to step over taken keys: 1 and 2 are in use, so it stops at 3
    // and stores that.
    BitmapFrontEndTestAccess::lastUniqueKeyIndex(bitmap) = 0;
    EXPECT_EQ(bitmap.getUniqueKey(), "pixels3");
    EXPECT_EQ(BitmapFrontEndTestAccess::lastUniqueKeyIndex(bitmap), 3);
    // The counter is shared by every base and never goes back, also across reset.
    cache("tiles");
    EXPECT_EQ(bitmap.getUniqueKey("tiles"), "tiles4");
    bitmap.reset();
    // After the reset the base has to be taken again, otherwise the plain name would be free and
    // no number would be used.
    cache("pixels");
    EXPECT_EQ(bitmap.getUniqueKey(), "pixels5");
}

// The user key wins over the system key, and "pixels" stands in when both are absent. A number is
// added only for a unique request on a taken key; without that flag a taken key is returned as it
// is, so the caller shares the entry.
TEST_F(BitmapFrontEndKeys, GeneratedKeyPrefersTheUserKey) {
    struct Case {
        std::optional<std::string> system, user;
        bool                       unique;
        std::string                expected;
    };
    cache("taken");
    for (const Case& c : {Case{"sys", "user", false, "user"}, Case{"sys", std::nullopt, false, "sys"},
                          Case{std::nullopt, std::nullopt, false, "pixels"}, Case{"sys", std::nullopt, true, "sys"},
                          Case{"taken", std::nullopt, true, "taken1"}, Case{"sys", "taken", false, "taken"}}) {
        // "taken1" is the only case that moves the counter, and it expects the count to start from
        // 0.
        EXPECT_EQ(ArcG::bitmap->generateKey(c.system, c.user, c.unique), c.expected);
    }
}

TEST_F(BitmapFrontEndKeys, SpacedAndBorderedKeysListTheGivenPartsInAFixedOrder) {
    auto& bitmap = *ArcG::bitmap;
    EXPECT_EQ(bitmap.getKeyWithSpacesAndBorders("tiles"), "tiles");
    ArcPoint size, spacing, border;
    size.set(16, 16);
    spacing.set(2, 2);
    border.set(1, 0.5);
    ArcRect region;
    region.set(0, 0, 64, 32);
    // Parts left null are skipped and fractions are printed as they are. The region comes before
    // the frame size although it is passed last.
    EXPECT_EQ(bitmap.getKeyWithSpacesAndBorders("tiles", &size, &spacing, &border),
              "tiles_FrameSize:16_16_Spaces:2_2_Border:1_0.5");
    EXPECT_EQ(bitmap.getKeyWithSpacesAndBorders("tiles", &size, nullptr, nullptr, &region),
              "tiles_Region:0_0_64_32_FrameSize:16_16");
}

TEST_F(BitmapFrontEndKeys, BitmapLookupIsByIdentityNotPixels) {
    auto graphic = ArcGraphic::fromRectangle(2, 2, 0xFF112233);
    EXPECT_EQ(ArcG::bitmap->findKeyForBitmap(graphic->get_bitmap()), graphic->key);
    // The clone has the same pixels but is another object, so no key is found.
    EXPECT_EQ(ArcG::bitmap->findKeyForBitmap(graphic->get_bitmap()->clone()), std::nullopt);
}

TEST_F(BitmapFrontEndCleanUp, StateSwitchKeepsPersistentAndUsedGraphics) {
    // Each row gives a graphic's state and whether it outlives the two walks. clearUnused spares
    // graphics with the destroy flag off, while clearCache ignores that flag and also removes a
    // count below zero. Both spare persistent graphics and those with a positive count.
    struct Setup {
        const char* key;
        bool        persist;
        int         useCount;
        bool        destroyOnNoUse;
        bool        keptByClearUnused;
        bool        keptByClearCache;
    };
    const Setup setups[] = {{"free", false, 0, true, false, false},
                            {"kept", false, 0, false, true, false},
                            {"negative", false, -1, false, true, false},
                            {"persist", true, 0, true, true, true},
                            {"used", false, 1, true, true, true}};
    for (bool cacheWalk : {false, true}) {
        for (const Setup& s : setups) {
            auto graphic = ArcGraphic::fromRectangle(2, 2, 0, false, s.key);
            graphic->persist = s.persist;
            // Only the off value is set, because switching the flag on at count 0 can free a
            // graphic at once. It also comes before the count, so that changing the count does not
            // free the graphic.
            if (!s.destroyOnNoUse) graphic->set_destroyOnNoUse(false);
            if (s.useCount != 0) graphic->set_useCount(s.useCount);
        }
        cacheWalk ? ArcG::bitmap->clearCache() : ArcG::bitmap->clearUnused();
        for (const Setup& s : setups) {
            EXPECT_EQ(ArcG::bitmap->checkCache(s.key), cacheWalk ? s.keptByClearCache : s.keptByClearUnused)
                << (cacheWalk ? "clearCache " : "clearUnused ") << s.key;
        }
        // A reset removes even persistent and used graphics, which also leaves the cache empty for
        // the second walk.
        ArcG::bitmap->reset();
        EXPECT_FALSE(ArcG::bitmap->checkCache("persist"));
        EXPECT_FALSE(ArcG::bitmap->checkCache("used"));
    }
}

TEST_F(BitmapFrontEndCleanUp, GraphicsMadeWhileDefaultPersistIsOnSurviveTheStateSwitch) {
    ArcGraphic::defaultPersist = true;
    auto kept = ArcGraphic::fromRectangle(2, 2, 0, false, "made persistent");
    // The default is read when a graphic is made, so switching it off leaves the first one
    // persistent. It is a shared static and has to be put back, or later graphics would persist
    // too.
    ArcGraphic::defaultPersist = false;
    auto plain = ArcGraphic::fromRectangle(2, 2, 0, false, "made plain");
    EXPECT_TRUE(kept->persist);
    EXPECT_FALSE(plain->persist);
    ArcG::bitmap->clearCache();
    EXPECT_TRUE(ArcG::bitmap->checkCache("made persistent"));
    EXPECT_FALSE(ArcG::bitmap->checkCache("made plain"));
    ArcG::bitmap->removeIfNoUse(kept);
    EXPECT_TRUE(ArcG::bitmap->checkCache("made persistent")) << "nor does the use-count rule free it";
}

TEST_F(BitmapFrontEndCleanUp, RemoveIfNoUseNeedsACountOfExactlyZero) {
    auto negative = ArcGraphic::fromRectangle(1, 1, 0, false, "negative");
    // The flag goes off first, so that only the explicit call below can decide about the graphic.
    negative->set_destroyOnNoUse(false);
    negative->set_useCount(-1);
    ArcG::bitmap->removeIfNoUse(negative);
    EXPECT_TRUE(ArcG::bitmap->checkCache("negative"));

    auto persistent = ArcGraphic::fromRectangle(1, 1, 0, false, "persist");
    persistent->persist = true;
    ArcG::bitmap->removeIfNoUse(persistent);
    EXPECT_TRUE(ArcG::bitmap->checkCache("persist"));

    auto kept = ArcGraphic::fromRectangle(1, 1, 0, false, "kept");
    kept->set_destroyOnNoUse(false);
    ArcG::bitmap->removeIfNoUse(kept);
    // The explicit call does not look at the destroy flag: a count of 0 without persist is enough,
    // even though this graphic was set to stay.
    EXPECT_FALSE(ArcG::bitmap->checkCache("kept"));
    EXPECT_TRUE(kept->isDestroyed());
}

TEST_F(BitmapFrontEndCleanUp, WhitePixelPersistsUntilReset) {
    auto white = ArcG::bitmap->get_whitePixel();
    EXPECT_EQ(ArcG::bitmap->get_whitePixel(), white);
    // The frame belongs to an ordinary cached graphic, and its persist flag is what carries it
    // through clearCache.
    EXPECT_EQ(white->parent->key, "whitePixels");
    EXPECT_TRUE(white->parent->persist);
    EXPECT_EQ(white->parent->get_bitmap()->getPixel32(9, 9), 0xFFFFFFFFu);
    expectRect(white->get_frame(), 0, 0, 10, 10);
    ArcG::bitmap->clearCache();
    EXPECT_EQ(ArcG::bitmap->get("whitePixels"), white->parent);

    int counter = BitmapFrontEndTestAccess::lastUniqueKeyIndex(*ArcG::bitmap);
    ArcG::bitmap->reset();
    EXPECT_EQ(ArcG::bitmap->get("whitePixels"), nullptr);
    // The reset drops the graphics but not the counter, so numbers already given out are not used
    // again.
    EXPECT_EQ(BitmapFrontEndTestAccess::lastUniqueKeyIndex(*ArcG::bitmap), counter);
    // The next request builds a new frame instead of returning the one whose graphic was reset.
    EXPECT_NE(ArcG::bitmap->get_whitePixel(), white);
}

TEST_F(BitmapFrontEndCleanUp, WalksSurviveGraphicsLeavingDuringTheWalk) {
    // All three are unused and not persistent, so clearCache removes entries while it is still
    // walking over them. Losing its place would leave one behind or crash.
    for (const char* key : {"a", "b", "c"}) cache(key);
    ArcG::bitmap->clearCache();
    EXPECT_FALSE(ArcG::bitmap->checkCache("a"));
    EXPECT_FALSE(ArcG::bitmap->checkCache("c"));
}
