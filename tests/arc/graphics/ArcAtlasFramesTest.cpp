/*
 * Feeds small texts in each supported atlas format to the ArcAtlasFrames readers and compares the
 * frames they cut, then checks that bad input throws and leaves nothing behind. A reader takes a
 * graphic and a description, and files the finished collection on that graphic, where
 * get_atlasFrames finds it. Since a later read of the same graphic returns the filed collection,
 * successful reads here each start from a graphic of their own. Both suite names are aliases of
 * GraphicsTest, so they share its setup.
 */
#include "arc/graphics/frames/ArcAtlasFrames.h"

#include <nlohmann/json.hpp>

#include "GraphicsFixture.h"
#include "lang/Error.h"

using namespace arc;

using ArcAtlasFramesReaders = GraphicsTest;
using ArcAtlasFramesFailures = GraphicsTest;

namespace {

/// Expects a frame's region, source size, offset and angle.
void expectFrame(const std::shared_ptr<ArcFramesCollection>& atlas, const std::string& name, std::vector<double> region,
                 std::vector<double> source, std::vector<double> offset, int angle) {
    // The lists hold x, y, width, height for the region, width, height for the source and x, y for
    // the offset. A missing frame ends only this helper, so the calling test goes on to its next
    // check.
    auto frame = atlas->getByName(name);
    ASSERT_TRUE(frame) << name;
    expectRect(frame->get_frame(), region[0], region[1], region[2], region[3]);
    expectPoint(frame->sourceSize, source[0], source[1]);
    expectPoint(frame->offset, offset[0], offset[1]);
    EXPECT_EQ(frame->angle, angle) << name;
}

}  // namespace

TEST_F(ArcAtlasFramesReaders, SparrowTrimmedRotatedAndFlippedEntries) {
    auto sheet = numbered(64, 64, "sheet");
    auto atlas = ArcAtlasFrames::fromSparrow(sheet, R"(<?xml version="1.0"?>
<TextureAtlas imagePath="ignored.png">
  <!-- a comment -->
  <SubTexture name="plain" x="0" y="0" width="10" height="20"/>
  <SubTexture name="trimmed" x="10" y="0" width="8" height="8" frameX="-2" frameY="-5" frameWidth="12" frameHeight="14"/>
  <SubTexture name="turned" x="20" y="0" width="10" height="20" rotated="true"/>
  <SubTexture name="upper" x="30" y="0" width="4" height="4" rotated="TRUE" flipX="true" flipY="yes"/>
  <SubTexture name="plain" x="40" y="0" width="4" height="4"/>
  <Other name="skipped" x="0" y="0" width="1" height="1"/>
</TextureAtlas>)");
    ASSERT_TRUE(atlas);
    // Six SubTexture or Other elements come after the comment and the first frame counts once: the
    // second "plain" is dropped in favour of the first, and the element called Other is skipped,
    // which leaves four.
    EXPECT_EQ(atlas->get_numFrames(), 4);
    expectFrame(atlas, "plain", {0, 0, 10, 20}, {10, 20}, {0, 0}, 0);
    // The trim offset is the negated frameX and frameY, so -2 and -5 become 2 and 5, and the
    // source size comes from frameWidth and frameHeight.
    expectFrame(atlas, "trimmed", {10, 0, 8, 8}, {12, 14}, {2, 5}, 0);
    // A turned entry keeps its region as written, but its source size is swapped from 10 x 20 to
    // 20 x 10, and the angle is -90.
    expectFrame(atlas, "turned", {20, 0, 10, 20}, {20, 10}, {0, 0}, -90);
    // Flags count only as the exact lower-case text "true": "TRUE" leaves the angle at 0 and "yes"
    // leaves flipY unset.
    expectFrame(atlas, "upper", {30, 0, 4, 4}, {4, 4}, {0, 0}, 0);
    EXPECT_TRUE(atlas->getByName("upper")->flipX);
    EXPECT_FALSE(atlas->getByName("upper")->flipY);
    EXPECT_EQ(sheet->get_atlasFrames(), atlas);
    // Parsed once per graphic: a second call returns the first collection whatever it passes.
    EXPECT_EQ(ArcAtlasFrames::fromSparrow(sheet, "not even XML"), atlas);
    // A graphic that can't be loaded gives null before the description matters, with no error
    // thrown.
    EXPECT_EQ(ArcAtlasFrames::fromSparrow("assets/images/none.png", "<a/>"), nullptr);
}

// The description parameter takes the path of a text asset as well as the XML itself.
TEST_F(ArcAtlasFramesReaders, SparrowDescriptionFromATextAsset) {
    auto atlas = ArcAtlasFrames::fromSparrow(numbered(256, 256, "powerups"), "assets/images/sheets/powerups.xml");
    ASSERT_TRUE(atlas);
    EXPECT_GT(atlas->get_numFrames(), 0);
}

TEST_F(ArcAtlasFramesReaders, TexturePackerJsonArrayAndObjectForms) {
    auto array = ArcAtlasFrames::fromTexturePackerJson(numbered(64, 64, "a"), R"({"frames": [
        {"filename": "one", "frame": {"x": 1, "y": 2, "w": 10, "h": 20}, "rotated": 1,
         "sourceSize": {"w": 24, "h": 12}, "spriteSourceSize": {"x": 3, "y": 4}},
        {"filename": 7, "frame": {"x": 0, "y": 30, "w": 5, "h": 6}, "rotated": false,
         "sourceSize": {"w": 5, "h": 6}, "spriteSourceSize": {"x": 0, "y": 0}},
        {"frame": {"x": 0, "y": 40, "w": 2, "h": 2}}]})");
    ASSERT_EQ(array->get_numFrames(), 3);
    // A rotated value of 1 counts as true. The region is given as 10 x 20 and is swapped to 20 x
    // 10, because the JSON states the upright size, while the source size is taken unchanged.
    expectFrame(array, "one", {1, 2, 20, 10}, {24, 12}, {3, 4}, -90);
    // A number as the file name is turned into text.
    expectFrame(array, "7", {0, 30, 5, 6}, {5, 6}, {0, 0}, 0);
    // The third entry has neither a name nor a source size. It is still kept, with no name and a
    // source of 0 x 0.
    EXPECT_FALSE(array->frames[2]->name);
    expectPoint(array->frames[2]->sourceSize, 0, 0);

    // In the object form the member's key is the frame name, and a missing "rotated" means not
    // turned.
    auto object = ArcAtlasFrames::fromTexturePackerJson(numbered(64, 64, "b"), R"({"frames": {
        "z": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "rotated": true, "sourceSize": {"w": 4, "h": 4}},
        "a": {"frame": {"x": 4, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}}}})");
    ASSERT_EQ(object->get_numFrames(), 2);
    EXPECT_EQ(object->frames[0]->name, "z");  // text order
    EXPECT_EQ(object->frames[0]->angle, -90);
    EXPECT_EQ(object->frames[1]->angle, 0);

    // ordered_json keeps members in the order written, where the plain nlohmann::json type would
    // sort them by key. An empty frame list still makes a collection, not null.
    auto parsed = ArcAtlasFrames::fromTexturePackerJsonData(numbered(8, 8, "c"),
                                                            nlohmann::ordered_json::parse(R"({"frames": []})"));
    EXPECT_EQ(parsed->get_numFrames(), 0);
}

TEST_F(ArcAtlasFramesReaders, TexturePackerXmlTrimsOnEitherOffset) {
    auto atlas = ArcAtlasFrames::fromTexturePackerXml(numbered(64, 64, "sheet"), R"(<TextureAtlas>
  <sprite n="full" x="0" y="0" w="8" h="6"/>
  <sprite n="trim" x="8" y="0" w="4" h="4" oX="1" oY="2" oW="6" oH="7" r="y"/>
  <anything n="half" x="12" y="0" w="4" h="4" oX="3"/>
  <sprite x="0" y="10" w="2" h="2" r="Y"/>
</TextureAtlas>)");
    ASSERT_EQ(atlas->get_numFrames(), 4);
    expectFrame(atlas, "full", {0, 0, 8, 6}, {8, 6}, {0, 0}, 0);
    // Here a lower-case "y" marks rotation; the upper-case "Y" of the last sprite does not, so its
    // angle stays 0.
    expectFrame(atlas, "trim", {8, 0, 4, 4}, {6, 7}, {1, 2}, -90);
    // One offset attribute is enough to make an entry trimmed. The absent oY, oW and oH then read
    // as 0, which gives a source of 0 x 0. The element's own name plays no part.
    expectFrame(atlas, "half", {12, 0, 4, 4}, {0, 0}, {3, 0}, 0);
    EXPECT_EQ(atlas->frames[3]->angle, 0);
}

TEST_F(ArcAtlasFramesReaders, LibGdxHeadersRotationAndBottomUpOffsets) {
    const std::string records =
        "plain\n  rotate: false\n  xy: 0, 0\n  size: 30, 28\n  orig: 32, 32\n  offset: 1, 3\n  index: -1\n"
        "turned\n  rotate: true\n  xy: 2, 4\n  size: 10, 20\n  orig: 10, 20\n  offset: 0, 0\n  index: -1\n"
        "partial\n  rotate: false\n";
    // This header opens with an empty line and has no size line; the one below has a size line and
    // no empty one. The same records must be found after both.
    auto four = ArcAtlasFrames::fromLibGdx(
        numbered(64, 64, "four"), "\nsheet.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + records);
    // The "partial" record stops after its rotate line and is dropped without an error.
    ASSERT_EQ(four->get_numFrames(), 2);
    // LibGDX counts the offset from the bottom, so it is turned round: 32 - 28 - 3 = 1 from the
    // top.
    expectFrame(four, "plain", {0, 0, 30, 28}, {32, 32}, {1, 1}, 0);
    // The region is swapped to 20 x 10, but the source stays 10 x 20 and the angle is +90, unlike
    // the -90 of the other formats.
    expectFrame(four, "turned", {2, 4, 20, 10}, {10, 20}, {0, 0}, 90);

    auto five = ArcAtlasFrames::fromLibGdx(
        numbered(64, 64, "five"),
        "sheet.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + records);
    EXPECT_EQ(five->get_numFrames(), 2);
    EXPECT_TRUE(five->getByName("plain"));
}

TEST_F(ArcAtlasFramesReaders, LibGdxWithCarriageReturnsKeepsThemInNames) {
    std::string text =
        "sheet.png\r\nformat: RGBA8888\r\nfilter: Linear,Linear\r\nrepeat: none\r\n"
        "box\r\n  rotate: false\r\n  xy: 3, 5\r\n  size: 4, 6\r\n  orig: 4, 6\r\n  offset: 0, 0\r\n"
        "  index: -1\r\n";
    auto atlas = ArcAtlasFrames::fromLibGdx(numbered(16, 16, "sheet"), text);
    ASSERT_EQ(atlas->get_numFrames(), 1);
    // Only the line feed ends a line, so a lookup needs the name with its carriage return. The
    // numbers parse as usual despite it.
    EXPECT_EQ(atlas->frames[0]->name, "box\r");
    expectRect(atlas->frames[0]->get_frame(), 3, 5, 4, 6);
}

TEST_F(ArcAtlasFramesReaders, SpriteSheetPackerLines) {
    auto atlas = ArcAtlasFrames::fromSpriteSheetPacker(numbered(300, 100, "pad"),
                                                       "left = 133 0 132 45\r\n\nright = 0  50 20 10\nup = 5 6\n");
    // The empty line between the entries makes no frame.
    ASSERT_EQ(atlas->get_numFrames(), 3);
    expectFrame(atlas, "left", {133, 0, 132, 45}, {132, 45}, {0, 0}, 0);
    // Splitting at each single space yields "0", "", "50", "20", "10". The empty piece reads as 0,
    // so y is 0, the size is 50 x 20 and the 10 is left over.
    expectFrame(atlas, "right", {0, 0, 50, 20}, {50, 20}, {0, 0}, 0);  // two spaces shift the numbers
    // Missing numbers read as 0, so the frame is kept with an empty region.
    expectFrame(atlas, "up", {5, 6, 0, 0}, {0, 0}, {0, 0}, 0);
}

TEST_F(ArcAtlasFramesReaders, BordersAreFoundAgain) {
    auto sheet = numbered(32, 32, "sheet");
    auto atlas = ArcAtlasFrames::fromSpriteSheetPacker(sheet, "a = 0 0 16 16");
    auto bordered = atlas->addAtlasBorder(ArcPoint::weak(1, 1));
    EXPECT_NE(bordered, atlas);
    // A border of 1 is taken off each side: the origin moves from 0 to 1 and the size is 16 - 2 =
    // 14.
    expectRect(bordered->getByName("a")->get_frame(), 1, 1, 14, 14);
    // A new point with the same values finds the earlier collection, so the match is by border
    // value. The sheet's main atlas remains the one without a border.
    EXPECT_EQ(atlas->addAtlasBorder(ArcPoint::weak(1, 1)), bordered);
    EXPECT_EQ(sheet->get_atlasFrames(), atlas);
}

TEST_F(ArcAtlasFramesFailures, AFailedReadFilesNothing) {
    auto sheet = numbered(32, 32, "sheet");
    // The message is only the expected beginning here, since the XML and JSON parsers add their
    // own details after it.
    struct Case {
        std::function<ArcAtlasFrames::Ptr()> read;
        const char*                          message;
    };
    std::vector<Case> cases = {
        {[&] { return ArcAtlasFrames::fromSparrow(sheet, "<TextureAtlas><SubTexture"); }, "Invalid XML: "},
        {[&] { return ArcAtlasFrames::fromSparrow(sheet, ""); }, "Invalid XML: "},
        {[&] {
             // The first frame is valid and the second is not, which shows that a half-built
             // collection isn't filed either.
             return ArcAtlasFrames::fromSparrow(
                 sheet,
                 R"(<a><SubTexture name="ok" x="0" y="0" width="1" height="1"/><SubTexture name="b" y="0"/></a>)");
         },
         "SubTexture is missing attribute x"},
        {[&] {
             // An entry with the other trim attributes must also have frameHeight; it does not
             // fall back to the untrimmed size.
             return ArcAtlasFrames::fromSparrow(sheet, R"(<a><SubTexture name="t" x="0" y="0" width="1" height="1"
                 frameX="0" frameY="0" frameWidth="1"/></a>)");
         },
         "SubTexture is missing attribute frameHeight"},
        {[&] { return ArcAtlasFrames::fromTexturePackerJson(sheet, "{\"frames\": [}"); }, "Invalid JSON: "},
        {[&] { return ArcAtlasFrames::fromTexturePackerJson(sheet, "[1, 2]"); }, "Invalid TexturePacker JSON"},
        {[&] { return ArcAtlasFrames::fromTexturePackerXml(sheet, "plain text"); }, "Invalid XML: "},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const lang::Error& error) {
            // rfind with start position 0 can match only at the beginning, so this is a test for a
            // prefix.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        // The cases share one sheet. Had a failed read filed its collection, the next Sparrow read
        // would return that instead of throwing.
        EXPECT_EQ(sheet->get_atlasFrames(), nullptr) << c.message;
    }
    EXPECT_TRUE(sheet->getFramesCollections(ArcFrameCollectionType::ATLAS).empty());
    // No description at all is not an error but gives null, whereas an empty text throws as
    // invalid XML.
    EXPECT_EQ(ArcAtlasFrames::fromSparrow(sheet, std::nullopt), nullptr);
    // The same sheet is still usable after all the failures.
    auto good =
        ArcAtlasFrames::fromSparrow(sheet, R"(<a><SubTexture name="ok" x="0" y="0" width="1" height="1"/></a>)");
    EXPECT_EQ(good->get_numFrames(), 1);
}

TEST_F(ArcAtlasFramesFailures, FramesThatAreNoNumbersNegativeOrTooLargeAreRefused) {
    auto sheet = numbered(32, 32, "sheet");
    struct Case {
        std::function<ArcAtlasFrames::Ptr()> read;
        const char*                          message;
    };
    // Makes a reader for a single frame "n" with the given attributes. The inner lambda refers to
    // the sheet and keeps only the pointer to the attribute text, which is fine because the
    // callers pass string literals.
    auto sparrow = [&](const char* attributes) {
        return [&sheet, attributes] {
            return ArcAtlasFrames::fromSparrow(sheet,
                                               std::string("<a><SubTexture name=\"n\" ") + attributes + "/></a>");
        };
    };
    // Which message appears depends on the kind of fault: "abc", "nan" and a negative width are no
    // valid region, while 1e12 is a proper number and so fails only for lying outside the 32 x 32
    // sheet.
    const Case cases[] = {
        {sparrow(R"(x="abc" y="0" width="2" height="2")"), "Invalid Sparrow XML: frame \"n\" has no valid region"},
        {sparrow(R"(x="0" y="0" width="nan" height="2")"), "Invalid Sparrow XML: frame \"n\" has no valid region"},
        {sparrow(R"(x="0" y="0" width="-4" height="2")"), "Invalid Sparrow XML: frame \"n\" has no valid region"},
        {sparrow(R"(x="0" y="0" width="1e12" height="2")"),
         "Invalid Sparrow XML: frame \"n\" lies outside the graphic"},
        {sparrow(R"(x="40" y="0" width="2" height="2")"), "Invalid Sparrow XML: frame \"n\" lies outside the graphic"},
        {sparrow(R"(x="0" y="0" width="2" height="2" frameX="0" frameY="0" frameWidth="200000" frameHeight="2")"),
         "Invalid Sparrow XML: frame \"n\" has no valid source size"},
        {[&] {
             return ArcAtlasFrames::fromTexturePackerJson(
                 sheet, R"({"frames": {"j": {"frame": {"x": 0, "y": 0, "w": 2, "h": 2},
                          "sourceSize": {"w": 100000, "h": 100000}}}})");
         },
         "Invalid TexturePacker JSON: frame \"j\" has no valid source size"},
        {[&] {
             // 1e300 fits in a double but is refused as an offset. The entry has no file name, so
             // the message calls it "(unnamed)".
             return ArcAtlasFrames::fromTexturePackerJson(
                 sheet, R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "sourceSize": {"w": 2, "h": 2},
                          "spriteSourceSize": {"x": 1e300, "y": 0}}]})");
         },
         "Invalid TexturePacker JSON: frame (unnamed) has no valid offset"},
        {[&] { return ArcAtlasFrames::fromTexturePackerXml(sheet, R"(<a><s n="t" x="0" y="0" w="-1" h="2"/></a>)"); },
         "Invalid TexturePacker XML: frame \"t\" has no valid region"},
        // Eleven digits do not wrap into a plausible 32-bit size.
        {[&] {
             return ArcAtlasFrames::fromLibGdx(sheet,
                                               "\nsheet.png\nformat: RGBA8888\nfilter: Nearest,Nearest\n"
                                               "repeat: none\nbig\n  rotate: false\n  xy: 0, 0\n"
                                               "  size: 99999999999, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n");
         },
         "Invalid LibGDX atlas: frame \"big\" lies outside the graphic"},
        // Nor does a number past the double range, whose low 32 bits here are 2.
        {[&] {
             // The text is a 1, 308 zeros and a 2, that is 10^309 + 2. This is past the largest
             // double, about 1.8 x 10^308, and since 10^309 is divisible by 2^32, wrapping would
             // leave the believable width 2.
             return ArcAtlasFrames::fromLibGdx(sheet,
                                               "\nsheet.png\nformat: RGBA8888\nfilter: Nearest,Nearest\n"
                                               "repeat: none\nhuge\n  rotate: false\n  xy: 0, 0\n  size: 1" +
                                                   std::string(308, '0') +
                                                   "2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n");
         },
         "Invalid LibGDX atlas: frame \"huge\" has no valid region"},
        {[&] { return ArcAtlasFrames::fromSpriteSheetPacker(sheet, "s = 0 0 33 2"); },
         "Invalid SpriteSheetPacker text: frame \"s\" lies outside the graphic"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const lang::Error& error) {
            // The whole message is compared, so the format, the frame name and the reason must all
            // be right.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(sheet->get_atlasFrames(), nullptr) << c.message;
    }
    // A region reaching past the edge is still clamped to the graphic, and numbers may carry text after them.
    auto atlas = ArcAtlasFrames::fromSparrow(sheet, R"(<a><SubTexture name="edge" x="30" y=" 1.5e0px" width="8"
        height="2"/></a>)");
    // Starting at x 30, only 32 - 30 = 2 of the width 8 remains. The y value " 1.5e0px" reads as
    // 1.5, with the leading space and the trailing letters ignored.
    expectRect(atlas->getByName("edge")->get_frame(), 30, 1.5, 2, 2);
}
