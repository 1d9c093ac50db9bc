/*
 * Checks the life of a graphic: how the factories choose its cache key, when a second request
 * shares the first graphic, when the use count frees it, and what happens to its frames on destroy
 * and reload. The factories file their results in the shared bitmap cache unless told not to, so
 * most checks compare the returned graphic with what the cache holds under a key. The frames tests
 * then follow the collections that a graphic owns and takes down with itself.
 */
#include "arc/graphics/ArcGraphic.h"

#include "GraphicsFixture.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/graphics/tile/ArcGraphicsShader.h"
#include "dais/utils/Assets.h"
#include "lang/Class.h"

using namespace arc;

namespace {

/// A bitmap class: its instance is a 4 x 4 green image.
class GreenSheet : public dais::BitmapData {
public:
    static constexpr const char* CLASS_NAME = "test.GreenSheet";
    void                         construct() { BitmapData::construct(4, 4, true, 0xFF00FF00u); }
};

/// A class whose instance is no bitmap.
class NotABitmap : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "test.NotABitmap";
};

constexpr const char* ICON = "assets/icon.png";

}  // namespace

using ArcGraphicFactories = GraphicsTest;
using ArcGraphicUseCount = GraphicsTest;
using ArcGraphicFrames = GraphicsTest;

TEST_F(ArcGraphicFactories, RectangleIsKeyedBySizeAndSignedColourAndSharedByKey) {
    auto white = ArcGraphic::fromRectangle(16, 16, 0xFFFFFFFF);
    // The colour is printed as a signed 32-bit number, so 0xFFFFFFFF reads -1, and 0xFFFF0000
    // below reads -65536.
    EXPECT_EQ(white->key, "16x16:-1");
    EXPECT_EQ(ArcG::bitmap->get("16x16:-1"), white);
    EXPECT_EQ(ArcGraphic::fromRectangle(16, 16, 0xFFFFFFFF), white);
    EXPECT_EQ(white->width, 16);
    EXPECT_EQ(white->height, 16);
    EXPECT_EQ(white->get_useCount(), 0);
    EXPECT_FALSE(white->persist);
    EXPECT_TRUE(white->get_destroyOnNoUse());
    EXPECT_FALSE(white->unique);
    EXPECT_EQ(white->get_bitmap()->getPixel32(3, 3), 0xFFFFFFFFu);
    ASSERT_TRUE(white->shader);

    // Unique on a free key gives that key, and no private copy is flagged: the bitmap is new anyway.
    auto red = ArcGraphic::fromRectangle(4, 4, 0xFFFF0000, true);
    EXPECT_EQ(red->key, "4x4:-65536");
    EXPECT_FALSE(red->unique);

    // The key alone decides: a second rectangle under the same user key is the first one.
    auto first = ArcGraphic::fromRectangle(8, 8, 0xFF000000, false, "box");
    EXPECT_EQ(ArcGraphic::fromRectangle(32, 32, 0xFFFF0000, false, "box"), first);
    EXPECT_EQ(first->width, 8);
}

TEST_F(ArcGraphicFactories, GraphicIsSharedOrCopiedWithItsSource) {
    auto source = ArcGraphic::fromClass(&lang::Class::of<GreenSheet>());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->key, "test.GreenSheet");
    EXPECT_EQ(source->assetsClass, &lang::Class::of<GreenSheet>());
    // Without the unique flag a graphic is its own result. With it, a new graphic is filed under a
    // fresh key.
    EXPECT_EQ(ArcGraphic::fromGraphic(source), source);

    auto copy = ArcGraphic::fromGraphic(source, true);
    EXPECT_NE(copy, source);
    EXPECT_NE(copy->key, source->key);
    EXPECT_EQ(ArcG::bitmap->get(*copy->key), copy);
    // The copy owns a separate bitmap whose pixels compare equal, so drawing into one graphic must
    // not show in the other. It still carries the class it came from.
    EXPECT_NE(copy->get_bitmap(), source->get_bitmap());
    EXPECT_EQ(copy->get_bitmap()->pixels(), source->get_bitmap()->pixels());
    EXPECT_TRUE(copy->unique);
    EXPECT_EQ(copy->assetsClass, source->assetsClass);
    EXPECT_EQ(ArcG::bitmap->add(source), source);
    EXPECT_NE(ArcG::bitmap->add(source, true), source);
}

TEST_F(ArcGraphicFactories, AssetKeysLoadPastThePlatformCacheOrGiveNull) {
    // A failed load gives null and must leave no entry behind, or a later lookup would find a
    // broken graphic under that key.
    EXPECT_EQ(ArcGraphic::fromAssetKey("assets/images/none.png"), nullptr);
    EXPECT_EQ(ArcG::bitmap->get("assets/images/none.png"), nullptr);

    auto icon = ArcGraphic::fromAssetKey(ICON);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->key, ICON);
    EXPECT_EQ(icon->assetsKey, ICON);
    EXPECT_GT(icon->width, 0);
    EXPECT_EQ(ArcG::bitmap->add(std::string(ICON)), icon);
    // The platform's own asset cache must not hold the bitmap as well, since the graphic disposes
    // of its bitmap when it is destroyed.
    EXPECT_FALSE(dais::Assets::cache.hasBitmapData(ICON));

    // The last argument turns caching off. Such a graphic has neither a cache key nor an asset
    // key, and the test has to destroy it by hand.
    auto loose = ArcGraphic::fromAssetKey(ICON, false, std::nullopt, false);
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->key);
    EXPECT_FALSE(loose->assetsKey);
    loose->destroy();
}

TEST_F(ArcGraphicFactories, SameBitmapFindsItsGraphicUnderPixels) {
    auto bitmap = lang::make<dais::BitmapData>(2, 2, true, 0u);
    auto graphic = ArcGraphic::fromBitmapData(bitmap);
    EXPECT_EQ(graphic->key, "pixels");
    // The second call passes no key and finds the graphic by the bitmap object itself.
    EXPECT_EQ(ArcGraphic::fromBitmapData(bitmap), graphic);
    // A copy of a loaded asset keeps the asset as its reload source.
    auto icon = ArcGraphic::fromAssetKey(ICON);
    auto copy = ArcGraphic::fromBitmapData(icon->get_bitmap(), true);
    EXPECT_NE(copy, icon);
    EXPECT_EQ(copy->assetsKey, ICON);
}

TEST_F(ArcGraphicFactories, AMissingBitmapIsRefusedInsteadOfFiled) {
    // Null comes back before anything is filed, so neither the default key nor the class name is
    // taken by an empty entry.
    EXPECT_EQ(ArcGraphic::fromBitmapData(nullptr), nullptr);
    EXPECT_EQ(ArcGraphic::fromClass(&lang::Class::of<NotABitmap>()), nullptr);
    EXPECT_FALSE(ArcG::bitmap->checkCache("pixels"));
    EXPECT_FALSE(ArcG::bitmap->checkCache("test.NotABitmap"));
    EXPECT_EQ(ArcG::bitmap->add(nullptr), nullptr);

    auto graphic = ArcGraphic::fromRectangle(2, 2, 0);
    auto bitmap = graphic->get_bitmap();
    // The setter answers null for a null bitmap but keeps the old one, so the return value does
    // not tell what the graphic now holds.
    EXPECT_EQ(graphic->set_bitmap(nullptr), nullptr);
    EXPECT_EQ(graphic->get_bitmap(), bitmap);
}

TEST_F(ArcGraphicFactories, FrameGraphicIsKeyedByGraphicAndFrameName) {
    auto hero = numbered(8, 4, "hero");
    auto frames = ArcTileFrames::fromGraphic(hero, ArcPoint::get(4, 4));
    // The name goes into the key, so it has to be set before the frame is turned into a graphic.
    frames->frames[1]->name = "idle";
    auto idle = ArcGraphic::fromFrame(frames->frames[1]);
    EXPECT_EQ(idle->key, "hero:idle");
    EXPECT_EQ(ArcGraphic::fromFrame(frames->frames[1]), idle);
    EXPECT_EQ(idle->width, 4);
    // Tile 1 of the 8 x 4 sheet starts at x 4, so its first pixel is the sheet's pixel (4, 0).
    EXPECT_EQ(idle->get_bitmap()->getPixel32(0, 0), pixel(4, 0));
    EXPECT_EQ(idle->get_imageFrame()->get_frame()->name, "idle");
    // An unnamed frame is keyed by its region.
    EXPECT_EQ(ArcGraphic::fromFrame(frames->frames[0])->key, "hero:(x: 0 | y: 0 | w: 4 | h: 4)");
}

TEST_F(ArcGraphicUseCount, LastUserFreesByDefaultButNotPersistentOrKeptGraphics) {
    struct Case {
        const char* name;
        bool        persist;
        bool        destroyOnNoUse;
        bool        freed;
    };
    for (const Case& c :
         {Case{"defaults", false, true, true}, Case{"persist", true, true, false}, Case{"kept", false, false, false}}) {
        auto graphic = ArcGraphic::fromRectangle(4, 4, 0, false, c.name);
        graphic->persist = c.persist;
        graphic->set_destroyOnNoUse(c.destroyOnNoUse);
        // The count has to rise first, because freeing is tied to the drop back to 0; a new
        // graphic already stands at 0 and stays alive.
        graphic->set_useCount(1);
        graphic->set_useCount(0);
        EXPECT_EQ(graphic->get_useCount(), 0) << c.name;
        EXPECT_EQ(graphic->isDestroyed(), c.freed) << c.name;
        EXPECT_EQ(ArcG::bitmap->checkCache(c.name), !c.freed) << c.name;
        EXPECT_EQ(graphic->get_bitmap() == nullptr, c.freed) << c.name;
    }
    auto kept = ArcG::bitmap->get("kept");
    // Switching the flag on while the count is already 0 frees the graphic at once, without
    // waiting for another change of the count.
    kept->set_destroyOnNoUse(true);
    EXPECT_TRUE(kept->isDestroyed());
    EXPECT_FALSE(ArcG::bitmap->checkCache("kept"));
}

// For a graphic outside the cache the flag alone does not free it at count 0, but the drop from 1
// to 0 does.
TEST_F(ArcGraphicUseCount, UncachedGraphicFreesOnCountButNotOnFlag) {
    auto loose = ArcGraphic::fromBitmapData(lang::make<dais::BitmapData>(2, 2), false, std::nullopt, false);
    loose->set_destroyOnNoUse(true);
    EXPECT_FALSE(loose->isDestroyed());
    loose->set_useCount(1);
    loose->set_useCount(0);
    EXPECT_TRUE(loose->isDestroyed());
}

TEST_F(ArcGraphicFrames, CollectionsAreFiledByKindAndDestroyedWithTheGraphic) {
    auto  graphic = numbered(4, 4, "sheet");
    // Asking for a kind that has no collections yet creates an empty list and records the kind.
    // Later calls return that same list by reference, not a copy.
    auto& tiles = graphic->getFramesCollections(ArcFrameCollectionType::TILES);
    EXPECT_TRUE(tiles.empty());
    EXPECT_EQ(graphic->frameCollectionTypes, std::vector<ArcFrameCollectionType>{ArcFrameCollectionType::TILES});
    EXPECT_EQ(&graphic->getFramesCollections(ArcFrameCollectionType::TILES), &tiles);

    auto image = graphic->get_imageFrame();
    EXPECT_EQ(graphic->get_imageFrame(), image);
    expectRect(image->get_frame()->get_frame(), 0, 0, 4, 4);
    // The frame and the bitmap are taken before the destroy, because the graphic gives up its
    // links to both.
    auto frame = image->get_frame();
    auto bitmap = graphic->get_bitmap();

    graphic->destroy();
    EXPECT_TRUE(bitmap->isDisposed());
    EXPECT_EQ(graphic->get_bitmap(), nullptr);
    EXPECT_FALSE(graphic->key);
    EXPECT_EQ(graphic->shader, nullptr);
    EXPECT_TRUE(graphic->frameCollections.empty());
    EXPECT_TRUE(graphic->frameCollectionTypes.empty());
    // Holders of a frame may outlive the graphic, so the frame loses its parent and the collection
    // is emptied.
    EXPECT_EQ(frame->parent, nullptr);
    EXPECT_TRUE(image->frames.empty());
    // A second destroy must do no harm.
    graphic->destroy();
    EXPECT_TRUE(graphic->isDestroyed());
    // The graphic has lost its own key by now, so the entry is removed by name.
    ArcG::bitmap->removeKey("sheet");
}

TEST_F(ArcGraphicFrames, EmptyFrameAndAtlasLookup) {
    auto graphic = ArcGraphic::fromRectangle(4, 4, 0);
    // An empty frame has a zero region but keeps the requested source size. It is not filed in any
    // collection, so it is destroyed by hand below.
    auto empty = graphic->getEmptyFrame(ArcPoint::weak(10, 10));
    EXPECT_EQ(empty->type, ArcFrame::EMPTY);
    expectRect(empty->get_frame(), 0, 0, 0, 0);
    expectPoint(empty->sourceSize, 10, 10);
    EXPECT_TRUE(graphic->frameCollections.empty());
    empty->destroy();

    EXPECT_EQ(graphic->get_atlasFrames(), nullptr);
    // Constructing the atlas is enough to file it with the graphic; nothing is added by hand.
    auto atlas = lang::make<ArcAtlasFrames>(graphic);
    EXPECT_EQ(graphic->get_atlasFrames(), atlas);
}

TEST_F(ArcGraphicFrames, AssetReloadTakesAFreshBitmap) {
    auto icon = ArcGraphic::fromAssetKey(ICON);
    auto old = icon->get_bitmap();
    // Set by hand so that the reload can be seen to clear it along with replacing the bitmap.
    icon->isDumped = true;
    ArcG::bitmap->onAssetsReload();
    EXPECT_NE(icon->get_bitmap(), old);
    EXPECT_EQ(icon->get_bitmap()->pixels(), old->pixels());
    EXPECT_FALSE(icon->isDumped);

    // A rectangle has no asset to load again, so a reload must keep its bitmap.
    auto plain = ArcGraphic::fromRectangle(2, 2, 0);
    auto before = plain->get_bitmap();
    plain->onAssetsReload();
    EXPECT_EQ(plain->get_bitmap(), before);
}
