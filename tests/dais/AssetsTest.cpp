/*
 * Exercises asset lookup, PNG decoding, byte streams and the moments at which a picture holds its
 * pixels in memory. A fixture registers a small library as "test", whose ids carry the prefix
 * "test:"; ids without a prefix refer to the built-in assets. The picture tests draw on a hidden
 * window and follow two observers, whether the pixels are held and how many texture uploads took
 * place. Reading a pixel can itself bring the pixels back, so the order of reads, draws and checks
 * matters in them.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "HeadlessStage.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/utils/AssetLibrary.h"
#include "dais/utils/Assets.h"
#include "dais/utils/ByteArray.h"
#include "lang/Error.h"

using namespace dais;

namespace {

/// A 2 x 1 PNG: opaque red, then half-transparent blue.
std::string pngBytes() {
    // libpng's simplified interface needs the version set and the rest zeroed before any call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    const uint8_t    pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
    png_alloc_size_t size = 0;
    // Without a target buffer the call only works out the size needed. The second call writes the
    // data, and the string is then cut to the length actually written.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr);
    bytes.resize(size);
    return bytes;
}

/// A PNG of that size whose pixels are all transparent black.
std::string blankPng(int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // Widening before the multiplication keeps the product in size_t. 1024 x 1024 pixels take
    // 4,194,304 bytes.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    png_alloc_size_t     size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

/// The PNG with the size its header declares changed (and the header's checksum made right again).
std::string declaringSize(std::string png, uint32_t width, uint32_t height) {
    // Width starts at byte 16 and height at 20, most significant byte first: 16384 is stored as 00
    // 00 40 00.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    // A PNG checksum covers the chunk type and its data but not the length field: 4 + 13 = 17
    // bytes from offset 12. It is stored right behind them, at 29. Without the update a decoder
    // could refuse the file for its checksum, and the size limits would go untested.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

// Gives each test the same library with one good picture, three broken ones and a text.
class AssetsTest : public testing::Test {
protected:
    void SetUp() override {
        auto        library = lang::make<AssetLibrary>();
        std::string good = pngBytes();
        library->addAsset("images/good.png", AssetType::IMAGE, good);
        // Has a correct start, so unlike the garbage entry it cannot be refused by its signature.
        library->addAsset("images/truncated.png", AssetType::IMAGE, good.substr(0, good.size() / 2));
        library->addAsset("images/garbage.png", AssetType::IMAGE, "not a picture at all");
        library->addAsset("images/empty.png", AssetType::IMAGE, "");
        library->addAsset("data/level.txt", AssetType::TEXT, "tiles\n1,2,3");
        Assets::registerLibrary("test", library);
        // The cache is shared by all tests. A bitmap left by an earlier one would be served under
        // the same id and hide what this test decodes.
        Assets::cache.clear();
    }
};

}  // namespace

// Straight means that colours are not multiplied by alpha: the second pixel keeps its full blue of
// FF beside an alpha of 80.
TEST_F(AssetsTest, DecodesPngIntoStraightArgbPixels) {
    // The second argument turns the cache off, so this is a fresh decode.
    auto bitmap = Assets::getBitmapData("test:images/good.png", false);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->get_width(), 2);
    EXPECT_EQ(bitmap->get_height(), 1);
    // The file holds R, G, B, A as 255, 0, 0, 255; the value read has alpha in its top byte.
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bitmap->getPixel32(1, 0), 0x800000FFu);
}

// Covers cut, foreign, empty, missing, wrongly cased and non-picture ids, and one without a
// library prefix.
TEST_F(AssetsTest, UnknownOrCorruptAssetsGiveNullAndFalse) {
    for (const char* id :
         {"test:images/truncated.png", "test:images/garbage.png", "test:images/empty.png", "test:images/missing.png",
          "test:images/GOOD.png", "test:data/level.txt", "assets/images/none.png"}) {
        EXPECT_FALSE(Assets::getBitmapData(id)) << id;
        // A failed lookup must leave no entry behind, or the cache would claim to have a picture
        // that does not exist.
        EXPECT_FALSE(Assets::cache.hasBitmapData(id)) << id;
    }
    EXPECT_FALSE(Assets::exists("test:images/GOOD.png"));  // ids are case-sensitive
    // With a type given, an existing id of another type counts as absent.
    EXPECT_FALSE(Assets::exists("test:data/level.txt", AssetType::IMAGE));
    EXPECT_TRUE(Assets::exists("test:data/level.txt", AssetType::TEXT));
    EXPECT_TRUE(Assets::exists("test:images/good.png"));
    EXPECT_FALSE(Assets::getText("test:nothing.txt"));
    EXPECT_FALSE(Assets::getBytes("test:nothing.bin"));
    EXPECT_FALSE(Assets::getLibrary("nope"));
}

TEST(PngDecoding, ADeclaredSizeTheDataCannotHoldIsRefusedBeforeAnythingIsAllocated) {
    std::string small = pngBytes();
    // Makes sure that the data really is tiny compared with the sizes declared below.
    ASSERT_LT(small.size(), 100u);
    // 16384 x 16384 would take gigabytes; 8192 x 4096 lies within the sides but not within the pixel cap.
    EXPECT_EQ(Assets::decodeImage(declaringSize(small, 16384, 16384)), nullptr);
    // Both sides are below 16384, but the product is 33,554,432 pixels.
    EXPECT_EQ(Assets::decodeImage(declaringSize(small, 8192, 4096)), nullptr);
    // One past the longest side, with a pixel count far too small to be the reason for the
    // refusal.
    EXPECT_EQ(Assets::decodeImage(declaringSize(small, 16385, 1)), nullptr);
    EXPECT_EQ(Assets::decodeImage(declaringSize(small, 0, 1)), nullptr);
    // A blank picture packs very tightly and is still read.
    auto blank = Assets::decodeImage(blankPng(1024, 1024));
    // Guards against a size check that is too strict: four megabytes of zeros shrink to very
    // little, so a small file alone is no proof of a false size.
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->get_width(), 1024);
    EXPECT_EQ(blank->getPixel32(1023, 1023), 0u);
}

// Reads the same text asset once as text and once as raw bytes.
TEST_F(AssetsTest, TextAndBytesComeBackWhole) {
    EXPECT_EQ(Assets::getText("test:data/level.txt").value_or(""), "tiles\n1,2,3");
    auto bytes = Assets::getBytes("test:data/level.txt");
    ASSERT_TRUE(bytes);
    // "tiles", the line break and "1,2,3" make 5 + 1 + 5 bytes.
    EXPECT_EQ(bytes->get_length(), 11u);
}

TEST_F(AssetsTest, CacheServesTheSameBitmapUntilRemoved) {
    auto first = Assets::getBitmapData("test:images/good.png");
    EXPECT_EQ(Assets::getBitmapData("test:images/good.png"), first);
    // A lookup without the cache gives a separate bitmap and leaves the cached one in place.
    EXPECT_NE(Assets::getBitmapData("test:images/good.png", false), first);
    EXPECT_TRUE(Assets::cache.removeBitmapData("test:images/good.png"));
    // The return value tells whether there was something to remove.
    EXPECT_FALSE(Assets::cache.removeBitmapData("test:images/good.png"));
    // The first bitmap is still held here, so its address cannot be reused and the comparison is
    // reliable.
    EXPECT_NE(Assets::getBitmapData("test:images/good.png"), first);
}

TEST_F(AssetsTest, ReplacingALibrarySendsChange) {
    int  changes = 0;
    // Counts through a reference to a local variable, so the listener has to be removed before the
    // test ends.
    auto counter = EventListener(lang::detached([&](Event& e) { changes += e.type == Event::CHANGE; }));
    Assets::addEventListener(Event::CHANGE, counter);
    // The first registration of a name replaces nothing and sends no event; only the second does.
    // The test needs a name that is not registered yet.
    Assets::registerLibrary("fresh-name", lang::make<AssetLibrary>());
    EXPECT_EQ(changes, 0);
    Assets::registerLibrary("fresh-name", lang::make<AssetLibrary>());
    EXPECT_EQ(changes, 1);
    Assets::removeEventListener(Event::CHANGE, counter);
}

// One buffer of 8 bytes is used up exactly by reads of 4, 2 and 2.
TEST(ByteArray, ReadsLittleEndianAndStopsAtTheEnd) {
    auto bytes = lang::make<ByteArray>(std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE, 0x41, 0x42});
    EXPECT_EQ(bytes->readUnsignedInt(), 0x04030201u);
    // FF FE is 0xFEFF with the low byte first, and as a signed 16-bit number 65279 - 65536 = -257.
    EXPECT_EQ(bytes->readShort(), -257);
    EXPECT_EQ(bytes->readUTFBytes(2), "AB");
    EXPECT_EQ(bytes->get_bytesAvailable(), 0u);
    EXPECT_THROW(bytes->readByte(), lang::Error);
    // Leaves 2 bytes where the read needs 4.
    bytes->position = 6;
    try {
        bytes->readInt();
        // Reached only if nothing was thrown. The try block is used because the message is checked
        // too.
        ADD_FAILURE();
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "End of file was encountered.");
    }
    EXPECT_EQ(bytes->position, 6u);  // a failed read moves nothing
    bytes->endian = Endian::BIG_ENDIAN_;
    bytes->position = 0;
    // The same first two bytes would read as 0x0201 in the default order.
    EXPECT_EQ(bytes->readUnsignedShort(), 0x0102);
}

TEST(ByteArray, UncompressesZlibAndRefusesBrokenStreams) {
    auto bytes = lang::make<ByteArray>();
    // 390 values are a 26 x 15 map of 4-byte cells, 1560 bytes in all. They repeat every 7 values,
    // so they are sure to shrink.
    for (uint32_t tile = 0; tile < 390; ++tile) bytes->writeUnsignedInt(tile % 7);
    // Compressing and uncompressing work in place, so copies are kept for the comparisons.
    auto plain = bytes->data;
    bytes->compress();
    EXPECT_LT(bytes->get_length(), plain.size());
    auto packed = bytes->data;
    bytes->uncompress();
    EXPECT_EQ(bytes->data, plain);
    // The position is back at the start, so reading can begin without setting it.
    EXPECT_EQ(bytes->position, 0u);
    EXPECT_EQ(bytes->readUnsignedInt(), 0u);
    EXPECT_EQ(bytes->readUnsignedInt(), 1u);

    // The first half of a valid stream begins correctly and then ends too early, a different
    // failure from the garbage below.
    auto broken = lang::make<ByteArray>(std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 2));
    auto before = broken->data;
    EXPECT_THROW(broken->uncompress(), lang::Error);
    // A failed call keeps the packed bytes as they were instead of leaving a partial result.
    EXPECT_EQ(broken->data, before);
    auto garbage = lang::make<ByteArray>(std::vector<uint8_t>{1, 2, 3, 4, 5});
    EXPECT_THROW(garbage->uncompress(), lang::Error);
}

namespace {

/// A picture drawn once on a hidden window.
void drawOnce(HeadlessStage& window, const std::shared_ptr<BitmapData>& picture) {
    // The bitmap is taken off the stage again, so later frames do not draw the picture unless a
    // test adds it anew.
    auto shown = lang::make<Bitmap>(picture);
    window.stage->addChild(shown);
    window.frame();
    window.stage->removeChild(shown);
}

}  // namespace

TEST(PicturePixels, ALargeBuiltInPictureLetsItsCpuCopyGoOnceDrawnAndGetsItBackWhenRead) {
    HeadlessStage window(64, 64);
    auto          picture = Assets::getBitmapData("assets/images/bg.png", false);  // 832 x 480
    ASSERT_TRUE(picture);
    // Taken before the first draw, as the values to compare with once the pixels have been let go.
    const uint32_t corner = picture->getPixel32(5, 7), middle = picture->getPixel32(416, 240);
    drawOnce(window, picture);
    EXPECT_FALSE(picture->holdsPixels()) << "the GPU has them";
    // This read brings the pixels back, which is why the next check but one finds them held.
    EXPECT_EQ(picture->getPixel32(5, 7), corner);
    EXPECT_EQ(picture->getPixel32(416, 240), middle);
    EXPECT_TRUE(picture->holdsPixels());
    drawOnce(window, picture);
    EXPECT_TRUE(picture->holdsPixels()) << "read once after drawing: kept from then on";
    // The second draw reuses the texture, since reading changes nothing.
    EXPECT_EQ(picture->textureUploads(), 1);
}

TEST(PicturePixels, ALargeBuiltInPictureIsDecodedOnlyWhenFirstDrawnOrRead) {
    HeadlessStage window(64, 64);
    // Two uncached lookups give two independent pictures: one is never drawn, the other never read
    // before its draw.
    auto          unread = Assets::getBitmapData("assets/images/bg.png", false);
    auto          drawn = Assets::getBitmapData("assets/images/bg.png", false);
    ASSERT_TRUE(unread && drawn);
    EXPECT_EQ(unread->get_width(), 832);
    EXPECT_EQ(unread->get_height(), 480);
    EXPECT_FALSE(unread->holdsPixels()) << "its size is known from the header alone";
    drawOnce(window, drawn);
    EXPECT_EQ(drawn->textureUploads(), 1);
    EXPECT_FALSE(drawn->holdsPixels()) << "decoded for the GPU, then let go";
    auto bytes = Assets::getBytes("assets/images/bg.png");
    // A separate full decode serves as the reference. The view does not own the bytes, so the byte
    // array has to stay alive during the call.
    auto decoded =
        Assets::decodeImage(std::string_view(reinterpret_cast<const char*>(bytes->data.data()), bytes->data.size()));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two lists of 399,360 pixels.
    EXPECT_TRUE(unread->pixels() == decoded->pixels());
    EXPECT_TRUE(drawn->pixels() == decoded->pixels());
    auto shown = lang::make<Bitmap>(drawn);
    window.stage->addChild(shown);
    auto pixels = window.frame();
    // The bitmap sits unscaled at the origin, so screen and picture coordinates are the same.
    EXPECT_EQ(window.at(pixels, 3, 2), drawn->getPixel32(3, 2)) << "the picture reached the screen";
}

TEST(PicturePixels, APictureDecodedAheadIsTheSamePictureAndServesOneDecode) {
    HeadlessStage window(64, 64);
    auto          bytes = Assets::getBytes("assets/images/bg.png");
    auto          decoded =
        Assets::decodeImage(std::string_view(reinterpret_cast<const char*>(bytes->data.data()), bytes->data.size()));
    // Small, missing and non-picture ids are passed over.
    Assets::decodeAhead({"assets/images/bg.png", "assets/images/logo.png", "assets/images/none.png",
                         "assets/sounds/blip.wav", "test:images/good.png"});
    // Both lookups name the picture decoded ahead, but that one result serves a single picture.
    // The order of use below decides which one takes it.
    auto ahead = Assets::getBitmapData("assets/images/bg.png", false);
    auto later = Assets::getBitmapData("assets/images/bg.png", false);
    ASSERT_TRUE(ahead && later);
    EXPECT_FALSE(ahead->holdsPixels()) << "still decoded when first needed";
    drawOnce(window, ahead);
    EXPECT_TRUE(ahead->pixels() == decoded->pixels());
    EXPECT_TRUE(later->pixels() == decoded->pixels()) << "the next one decodes its own";
    // An id that was passed over can still be loaded in the normal way.
    EXPECT_TRUE(Assets::getBitmapData("assets/images/logo.png", false));
}

TEST(PicturePixels, AChangeToAPictureThatLetItsPixelsGoIsDrawn) {
    HeadlessStage window(64, 64);
    auto          picture = Assets::getBitmapData("assets/images/bg2.png", false);
    ASSERT_TRUE(picture);
    drawOnce(window, picture);
    ASSERT_FALSE(picture->holdsPixels());
    // Changing four pixels needs all the others back first, or the next upload would lose them.
    picture->fillRect(Rectangle(0, 0, 2, 2), 0xFF00FF00);
    // Pixel (3, 3) lies outside the filled 2 x 2 square and is compared with a fresh copy of the
    // same asset.
    EXPECT_EQ(picture->getPixel32(3, 3), Assets::getBitmapData("assets/images/bg2.png", false)->getPixel32(3, 3))
        << "the rest came back as it was";
    auto shown = lang::make<Bitmap>(picture);
    window.stage->addChild(shown);
    auto pixels = window.frame();
    EXPECT_EQ(window.at(pixels, 1, 1), 0xFF00FF00u);
    // One upload for the first draw and one for the change.
    EXPECT_EQ(picture->textureUploads(), 2);
}

TEST(PicturePixels, AChangeBeforeTheFirstDrawIsKept) {
    HeadlessStage window(64, 64);
    auto          picture = Assets::getBitmapData("assets/images/bg2.png", false);
    ASSERT_TRUE(picture);
    // Writes before anything was drawn or read, so the pixels have to be decoded first and the
    // change put on top.
    picture->setPixel32(10, 10, 0xFF0000FF);
    drawOnce(window, picture);
    EXPECT_TRUE(picture->holdsPixels()) << "a changed picture cannot be decoded again";
    EXPECT_EQ(picture->getPixel32(10, 10), 0xFF0000FFu);
    // A clone takes the changed pixels, not those of the asset.
    EXPECT_EQ(picture->clone()->getPixel32(10, 10), 0xFF0000FFu);
}

TEST(PicturePixels, AMadePictureIsFilledWhenFirstNeeded) {
    HeadlessStage window(64, 64);
    // The third argument says whether the picture has alpha. Without it the top byte of the fill
    // colour is replaced by FF.
    auto          opaque = lang::make<BitmapData>(832, 480, false, 0x00123456);
    auto          clear = lang::make<BitmapData>(4, 4, true, 0x80FF0000);
    EXPECT_FALSE(opaque->holdsPixels()) << "nothing filled before it is drawn or read";
    // The last pixel of the picture, so the fill must have reached the end.
    EXPECT_EQ(opaque->getPixel32(831, 479), 0xFF123456u) << "opaque: alpha forced";
    // With alpha the half-transparent colour stays as given. The clone is made before anything was
    // read, so it has to bring about the fill itself.
    EXPECT_EQ(clear->clone()->getPixel32(3, 3), 0x80FF0000u);
    auto shown = lang::make<Bitmap>(lang::make<BitmapData>(64, 64, false, 0xFF00FF00));
    window.stage->addChild(shown);
    auto pixels = window.frame();
    // This picture was never read, so only drawing can have filled it. It covers the window
    // exactly, and the last corner is checked.
    EXPECT_EQ(window.at(pixels, 63, 63), 0xFF00FF00u) << "filled for its first draw";
}

// The counterpart of the large built-in pictures: one is below the size at which pixels are let
// go, the other has no asset to be decoded from again.
TEST(PicturePixels, SmallOrMadePicturesKeepTheirPixels) {
    HeadlessStage window(64, 64);
    auto          small = Assets::getBitmapData("assets/images/logo.png", false);  // 352 x 72
    auto          made = lang::make<BitmapData>(832, 480, true, 0xFF123456);
    ASSERT_TRUE(small);
    for (const auto& picture : {small, made}) {
        drawOnce(window, picture);
        // The width in the message tells the two apart: 352 is the small one, 832 the made one.
        EXPECT_TRUE(picture->holdsPixels()) << picture->get_width();
    }
}
