/*
 * Checks how a tileset is read from XML and how it answers questions about its tiles. tilesetOf
 * parses inline text and builds a TiledTileSet from its tileset element; the root path matters
 * when that element points to an external file. Two kinds of number run through the checks: gids,
 * which start at firstGID, and local ids, which start at 0 and key the data kept per tile. Most
 * faults in the XML surface as errors during construction.
 */
#include <gtest/gtest.h>

#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledImageTile.h"
#include "arc/addons/editors/tiled/TiledObject.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/addons/editors/tiled/TiledXml.h"

using namespace arc;
using namespace tiledtest;

namespace {

/// A tileset built from inline element text, with the document kept alive by the returned pair.
struct Inline {
    // Declared first, so it is destroyed after the tileset built from its nodes. Taking just
    // .tileset from the result drops this reference at the end of the statement.
    std::shared_ptr<pugi::xml_document> doc;
    std::shared_ptr<TiledTileSet>       tileset;
};

Inline tilesetOf(const std::string& text, const std::string& rootPath = "") {
    Inline made;
    made.doc = TiledXml::parse(text);
    made.tileset = lang::make<TiledTileSet>(made.doc->child("tileset"), rootPath);
    return made;
}

}  // namespace

TEST(TiledTileSetTest, ReadsTheGameTileset) {
    auto tileset = tilesetOf(kTileset).tileset;
    EXPECT_EQ(tileset->firstGID, 1);
    EXPECT_EQ(tileset->name, "altset");
    EXPECT_EQ(tileset->tileWidth, 16);
    EXPECT_EQ(tileset->numCols, 16);
    EXPECT_EQ(tileset->numRows, 3);
    EXPECT_EQ(tileset->numTiles, 48);
    EXPECT_EQ(tileset->imageSource, "../../images/tilesets/altset1.png");
    EXPECT_FALSE(tileset->tileImagesSources);
    EXPECT_FALSE(tileset->hasGid(0));
    EXPECT_TRUE(tileset->hasGid(1));
    EXPECT_TRUE(tileset->hasGid(48));
    EXPECT_FALSE(tileset->hasGid(49));
    // Gid 17 is local id 16 because firstGID is 1. Both lookups lead to the same object, not to a
    // copy.
    auto oneway = tileset->getPropertiesByGid(17);
    ASSERT_TRUE(oneway);
    EXPECT_EQ(oneway, tileset->tileProps.at(16));
    EXPECT_EQ(oneway->tileID, 16);
    EXPECT_EQ(oneway->keys, (std::map<std::string, std::string>{{"id", "16"}, {"oneway", "true"}}));
    EXPECT_EQ(tileset->tileProps.size(), 1u);
    EXPECT_FALSE(tileset->getProperties(15));
    EXPECT_FALSE(tileset->getPropertiesByGid(0));
    EXPECT_FALSE(tileset->getImageSource(16));
}

TEST(TiledTileSetTest, CountsComeFromImageAndTileSizesOnly) {
    // 250 / 16 is cut to 15 columns and 32 / 16 gives 2 rows, hence 30 tiles. tilecount and
    // columns are passed over, and spacing and margin are stored without lowering the count.
    auto cut = tilesetOf(R"(<tileset name="t" tilewidth="16" tileheight="16" spacing="2" margin="3"
        tilecount="99" columns="99"><image source="a.png" width="250" height="32"/></tileset>)")
                   .tileset;
    EXPECT_EQ(cut->numCols, 15);
    EXPECT_EQ(cut->numRows, 2);
    EXPECT_EQ(cut->numTiles, 30);
    EXPECT_EQ(cut->spacing, 2);
    EXPECT_EQ(cut->margin, 3);

    // Without tile sizes and an image height no grid can be worked out. The count is then very
    // large, so hasGid accepts gids far above firstGID but still refuses those below it.
    auto unsized = tilesetOf(R"(<tileset name="t" firstgid="5"><image source="a.png" width="64"/></tileset>)").tileset;
    EXPECT_EQ(unsized->numTiles, 16777215);
    EXPECT_EQ(unsized->numRows, 1);
    EXPECT_EQ(unsized->numCols, 1);
    EXPECT_FALSE(unsized->hasGid(4));
    EXPECT_TRUE(unsized->hasGid(5));
    EXPECT_TRUE(unsized->hasGid(1000000));
}

TEST(TiledTileSetTest, ImageCollectionFilesOneImageTilePerId) {
    // Entries result for ids 0, 3 and 4. The tiles without an id or with id -1 are passed over,
    // the second image of tile 3 replaces the first, and tile 4 gets an entry although it has no
    // image.
    auto tileset = tilesetOf(R"(<tileset name="c" tilewidth="16" tileheight="16">
        <tile id="0"><image width="16.5" height="8" source="one.png"/></tile>
        <tile><image width="1" height="1" source="skipped.png"/></tile>
        <tile id="-1"><image width="1" height="1" source="negative.png"/></tile>
        <tile id="3"><image width="1" height="1" source="a.png"/><image width="2" height="4" source="b.png"/></tile>
        <tile id="4"/></tileset>)")
                       .tileset;
    EXPECT_EQ(tileset->imageSource, "");
    ASSERT_TRUE(tileset->tileImagesSources);
    EXPECT_EQ(tileset->tileImagesSources->size(), 3u);
    // numTiles stays 0 for a collection, so hasGid refuses gids whose image can still be found by
    // getImageSourceByGid.
    EXPECT_EQ(tileset->numTiles, 0);
    EXPECT_FALSE(tileset->hasGid(1));
    auto first = tileset->getImageSource(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 16.5);
    EXPECT_EQ(first->source, "one.png");
    EXPECT_FALSE(first->id);
    auto last = tileset->getImageSourceByGid(4);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->width, 2);
    EXPECT_EQ(last->height, 4);
    EXPECT_EQ(last->source, "b.png");
    auto bare = tileset->getImageSource(4);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->width, 0);
    EXPECT_FALSE(bare->source);
    EXPECT_FALSE(tileset->getImageSource(1));
    EXPECT_FALSE(tileset->getImageSource(-1));
}

TEST(TiledTileSetTest, ExternalTilesetTakesFirstGidFromTheMap) {
    addFile("data/tilesets/a.tsx", R"(<?xml version="1.0"?><tileset name="outside" tilewidth="8" tileheight="8">
        <image source="a.png" width="32" height="8"/></tileset>)");
    // Root path and source join to tiled:data/tilesets/a.tsx. Just firstgid comes from this
    // element; the image source stays as the file wrote it, not joined with the file's folder.
    auto tileset = tilesetOf(R"(<tileset firstgid="7" source="../tilesets/a.tsx"/>)", "tiled:data/levels/").tileset;
    EXPECT_EQ(tileset->firstGID, 7);
    EXPECT_EQ(tileset->name, "outside");
    EXPECT_EQ(tileset->numTiles, 4);
    EXPECT_EQ(tileset->imageSource, "a.png");
}

TEST(TiledTileSetTest, TilesetFromTheBytesOfADocument) {
    dais::ByteArray bytes;
    bytes.writeUTFBytes(R"(<tileset firstgid="3" name="b"><image source="b.png"/></tileset>)");
    // The array is handed over straight after writing, with no rewind, and its text is still read.
    auto tileset = lang::make<TiledTileSet>(bytes);
    EXPECT_EQ(tileset->firstGID, 3);
    EXPECT_EQ(tileset->name, "b");
}

TEST(TiledTileSetTest, FailuresHaveTheirTexts) {
    // This file merely points on to another one. Such a chain is not followed, so it counts as a
    // tileset without image or tiles.
    addFile("data/tilesets/reference.tsx", R"(<tileset source="other.tsx"/>)");
    addFile("data/tilesets/none.tsx", R"(<other/>)");
    // A tileset without an image must have tile elements, so the bare one fails asking for tile. A
    // single bad frame or object inside a tile makes the whole tileset fail.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<tileset source="../tilesets/missing.tsx"/>)", "Invalid TSX tileset path: tiled:data/tilesets/missing.tsx"},
        {R"(<tileset source="../tilesets/reference.tsx"/>)", "TMX tileset misses source image or tiles"},
        {R"(<tileset source="../tilesets/none.tsx"/>)", "Document is missing element tileset"},
        {R"(<tileset name="t"/>)", "tileset is missing element tile"},
        {R"(<tileset><image source="a.png"/></tileset>)", "tileset is missing attribute name"},
        {R"(<tileset name="t"><image/></tileset>)", "image is missing attribute source"},
        {R"(<tileset name="t"><tile id="0"><image width="1" height="1"/></tile></tileset>)",
         "image is missing attribute source"},
        {R"(<tileset name="t"><image source="a.png"/><tile id="0"><animation><frame duration="1"/></animation>
            </tile></tileset>)",
         "frame is missing attribute tileid"},
        {R"(<tileset name="t"><image source="a.png"/><tile id="0"><animation><frame tileid="1"/></animation>
            </tile></tileset>)",
         "frame is missing attribute duration"},
        {R"(<tileset name="t"><image source="a.png"/><tile id="0"><objectgroup><object y="1"/></objectgroup>
            </tile></tileset>)",
         "object is missing attribute x"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(failureOf([&] { tilesetOf(text, "tiled:data/levels/"); }), message) << text;
    }
    EXPECT_EQ(failureOf([] { lang::make<TiledTileSet>(pugi::xml_node()); }), "Unknown TMX tileset format");
    dais::ByteArray empty;
    empty.writeUTFBytes("<map/>");
    EXPECT_EQ(failureOf([&] { lang::make<TiledTileSet>(empty); }), "Document is missing element tileset");
}

TEST(TiledTileSetTest, TileDataKeepsTheLastElementOfAnId) {
    // Tile 2 appears twice. The second element has no type, so wall stays, but its properties
    // replace the first set as a whole, and its probability x turns 0.5 into NaN. Tile -3 is left
    // out.
    auto tileset = tilesetOf(R"(<tileset name="t"><image source="a.png"/>
        <tile id="2" type="wall" probability="0.5"><properties><property name="id" value="own"/></properties></tile>
        <tile id="2" probability="x"><properties><property name="k" value="v"/></properties>
          <animation><frame tileid="3" duration="100"/><frame tileid="0x4" duration="50.5"/></animation>
          <objectgroup><object x="1" y="2" gid="5"/><object x="3" y="4"/></objectgroup></tile>
        <tile id="-3" type="never"/></tileset>)")
                       .tileset;
    EXPECT_EQ(tileset->tileTypes, (std::map<int32_t, std::string>{{2, "wall"}}));
    ASSERT_EQ(tileset->tileProbabilities.count(2), 1u);
    EXPECT_TRUE(std::isnan(tileset->tileProbabilities.at(2)));
    auto set = tileset->getProperties(2);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->keys, (std::map<std::string, std::string>{{"id", "2"}, {"k", "v"}}));
    ASSERT_EQ(set->animationFrames.size(), 2u);
    EXPECT_EQ(set->animationFrames[1].tileID, 4);
    EXPECT_EQ(set->animationFrames[1].duration, 50.5);
    ASSERT_EQ(set->tileObjects.size(), 2u);
    EXPECT_EQ(set->tileObjects[0]->objectType, TiledObject::TILE);
    EXPECT_EQ(set->tileObjects[0]->layer, nullptr);
    EXPECT_FALSE(set->tileObjects[0]->shared);
    EXPECT_EQ(set->tileObjects[1]->x, 3);
    EXPECT_EQ(tileset->tileProps.size(), 1u);
}

TEST(TiledTileSetTest, IdArithmeticAndTileCorners) {
    auto tileset = tilesetOf(R"(<tileset firstgid="10" name="t" tilewidth="16" tileheight="16">
        <image source="a.png" width="64" height="64"/></tileset>)")
                       .tileset;
    // fromGid counts from 1 while toGid expects a count from 0, so they are no inverse pair: 12
    // becomes 12 - 10 + 1 = 3, then 3 + 10 = 13.
    EXPECT_EQ(tileset->fromGid(10), 1);
    EXPECT_EQ(tileset->toGid(0), 10);
    EXPECT_EQ(tileset->toGid(tileset->fromGid(12)), 13);
    // getRect takes an id counted from 0 and sets just the corner. With 64 / 16 = 4 columns, id 5
    // lies in column 5 % 4 = 1 and row 5 / 4 = 1, hence (16, 16).
    auto corner = tileset->getRect(5);
    EXPECT_EQ(corner.x, 16);
    EXPECT_EQ(corner.y, 16);
    EXPECT_EQ(corner.width, 0);
    EXPECT_EQ(corner.height, 0);
    auto narrow = tilesetOf(R"(<tileset name="t" tilewidth="16" tileheight="16">
        <image source="a.png" width="8" height="64"/></tileset>)")
                      .tileset;
    // 8 / 16 is cut to 0 columns, and finding a tile's column needs a remainder by that count.
    EXPECT_EQ(narrow->numCols, 0);
    EXPECT_EQ(failureOf([&] { narrow->getRect(1); }), "Mod by 0 Error.");
}

TEST(TiledTileSetTest, ReferencePathsAreNormalised) {
    // Backslashes become slashes, doubled slashes and . segments vanish, and .. removes the folder
    // before it or stays if there is none. A library prefix such as lib: at the start of the root
    // survives any .., while in the source it is ordinary text.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"assets/data/levels/", "../tilesets/a.tsx", "assets/data/tilesets/a.tsx"},
        {"a\\b\\", ".\\c.tsx", "a/b/c.tsx"},
        {"a//b/", "./../c.tsx", "a/c.tsx"},
        {"", "../../c.tsx", "../../c.tsx"},
        {"a/", "../../c.tsx", "../c.tsx"},
        {"/", "x.tsx", "/x.tsx"},
        {"lib:", "x.tsx", "lib:x.tsx"},
        {"lib:maps/", "../x.tsx", "lib:x.tsx"},
        {"lib:maps\\", "..\\..\\x.tsx", "lib:../x.tsx"},
        {"maps/", "lib:x.tsx", "maps/lib:x.tsx"},
    };
    for (const auto& [root, source, path] : cases) {
        EXPECT_EQ(TiledTileSet::resolvePath(root, source), path) << root << source;
    }
}
