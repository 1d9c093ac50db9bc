/*
 * Checks how ArcAssets turns a bitmap, an image class or an asset path into a cache key and into
 * pixels, how embedded images decode, and how engine sounds and the virtual input sheet are found.
 * The tests call the static functions directly and need no fixture. The last one replaces the
 * shared graphic cache in ArcG::bitmap and puts the old one back at its end.
 */
#include "arc/graphics/ArcAssets.h"

#include <gtest/gtest.h>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphicSource.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/EmbeddedBitmaps.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcRect.h"
#include "dais/media/Sound.h"
#include "lang/Class.h"

namespace arc {
namespace {

// A key passed in wins whatever the source is. Without one, a path is its own key, a class gives
// its qualified name, and a bare bitmap has nothing to offer.
TEST(ArcAssets, KeysOfGraphicSources) {
    auto              bitmap = lang::make<dais::BitmapData>(2, 2);
    const std::string given = "given";
    EXPECT_EQ(ArcAssets::resolveKey(bitmap, given), given);
    EXPECT_EQ(ArcAssets::resolveKey(&lang::Class::of<GraphicLogo>(), given), given);
    EXPECT_EQ(ArcAssets::resolveKey(bitmap), std::nullopt) << "the cache makes a unique key itself";
    EXPECT_EQ(ArcAssets::resolveKey("assets/images/logo.png"), "assets/images/logo.png");
    EXPECT_EQ(ArcAssets::resolveKey(&lang::Class::of<GraphicLogo>()), "arc.system.GraphicLogo");
}

// A bitmap passes through as the same object, while a class or a path is loaded. An unknown path
// and a null source both give null instead of throwing.
TEST(ArcAssets, BitmapsOfGraphicSources) {
    auto bitmap = lang::make<dais::BitmapData>(2, 2);
    EXPECT_EQ(ArcAssets::resolveBitmapData(bitmap), bitmap);
    auto logo = ArcAssets::resolveBitmapData(&lang::Class::of<GraphicLogo>());
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->get_width(), 100);
    auto bg = ArcAssets::resolveBitmapData("assets/images/bg.png");
    ASSERT_TRUE(bg);
    EXPECT_GT(bg->get_width(), 0);
    EXPECT_FALSE(ArcAssets::resolveBitmapData("assets/images/BG.png")) << "ids are case-sensitive";
    EXPECT_FALSE(ArcAssets::resolveBitmapData(nullptr));
}

constexpr char NO_SUCH_IMAGE[] = "__ASSET__:bitmap_no_such_image";
// The resource name matches no embedded image, so decoding fails and the constructor has to fall
// back to its single clear pixel.
class MissingImage : public EmbeddedBitmap<NO_SUCH_IMAGE> {};

TEST(ArcAssets, ABuiltInImageClassHoldsItsDecodedPixelsOrOneClearPixelWhenTheBuildLacksIt) {
    auto decoded = decodeEmbedded(GRAPHIC_LOGO);
    ASSERT_TRUE(decoded);
    auto logo = lang::make<GraphicLogo>(7, 3);
    EXPECT_EQ(logo->get_width(), 100) << "the size asked for is ignored";
    EXPECT_EQ(logo->get_height(), 100);
    EXPECT_TRUE(logo->get_transparent());
    EXPECT_EQ(logo->pixels(), decoded->pixels());

    EXPECT_FALSE(decodeEmbedded(NO_SUCH_IMAGE));
    auto missing = lang::make<MissingImage>();
    EXPECT_EQ(missing->get_width(), 1);
    EXPECT_EQ(missing->get_height(), 1);
    EXPECT_TRUE(missing->get_transparent());
    EXPECT_EQ(missing->getPixel32(0, 0), 0u);
}

TEST(ArcAssets, EngineSoundIdsAreWrittenWithoutTheirExtension) {
    auto beep = ArcAssets::getSound("arc/sounds/beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_GT(beep->get_length(), 0);
    EXPECT_EQ(ArcAssets::getSound("arc/sounds/beep"), beep) << "the platform's cache serves it again";
    EXPECT_EQ(ArcAssets::getSound("arc/sounds/beep.ogg"), nullptr) << "an extension given is doubled";
    EXPECT_EQ(ArcAssets::getSound("arc/sounds/none"), nullptr);
}

TEST(ArcAssets, TheVirtualInputSheetIsCutIntoElevenNamedFrames) {
    // A graphic cache of its own, so the rest of the engine's state is left as the other tests set it.
    const std::shared_ptr<BitmapFrontEnd> saved = ArcG::bitmap;
    ArcG::bitmap = lang::make<BitmapFrontEnd>();
    auto frames = ArcAssets::getVirtualInputFrames();
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->get_numFrames(), 11);
    auto thumb = frames->getByName("thumb");
    ASSERT_TRUE(thumb);
    ArcRect* region = thumb->get_frame();
    EXPECT_EQ(region->x, 266);
    EXPECT_EQ(region->y, 131);
    EXPECT_EQ(region->width, 52);
    EXPECT_EQ(region->height, 52);
    EXPECT_EQ(frames, ArcAssets::getVirtualInputFrames()) << "found again in the graphic cache";
    // Empties the temporary cache while it is still the installed one. Restoring first would make
    // the reset hit the cache that the other tests share.
    ArcG::bitmap->reset();
    ArcG::bitmap = saved;
}

}  // namespace
}  // namespace arc
