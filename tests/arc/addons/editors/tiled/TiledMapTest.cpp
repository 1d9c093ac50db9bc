/*
 * Pins how a map is read as a whole: its attributes, root path, tilesets, layers, properties and
 * the failures that stop a load. A real level serves as the broad check, and small inline maps
 * isolate one rule each. Tests that need a path register a file first and load it through the
 * "tiled:" library prefix, since the root path and external tilesets are worked out from the map's
 * own asset path.
 */
#include <gtest/gtest.h>

#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledLayer.h"
#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/addons/editors/tiled/TiledObjectLayer.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/addons/editors/tiled/TiledXml.h"

using namespace arc;
using namespace tiledtest;

TEST(TiledMapTest, ReadsAGameLevel) {
    auto map = lang::make<TiledMap>(std::string("assets/data/levels/level1.tmx"));
    EXPECT_EQ(map->version, "1.2");
    EXPECT_EQ(map->orientation, "orthogonal");
    EXPECT_EQ(map->rootPath, "assets/data/levels/");
    EXPECT_EQ(map->width, 26);
    EXPECT_EQ(map->height, 15);
    // Full sizes are in pixels: 26 tiles of 16 give 416, and 15 tiles of 16 give 240.
    EXPECT_EQ(map->fullWidth, 416);
    EXPECT_EQ(map->fullHeight, 240);
    EXPECT_EQ(int(map->backgroundColor), 0);
    ASSERT_EQ(map->tilesetArray.size(), 1u);
    EXPECT_EQ(map->getTileSet("altset"), map->tilesetArray[0]);
    ASSERT_FALSE(map->layers.empty());
    EXPECT_EQ(map->layers[0]->name, "Main");
    EXPECT_EQ(map->layers[0]->type, TiledLayerType::TILE);
    for (size_t i = 1; i < map->layers.size(); ++i) EXPECT_EQ(map->layers[i]->type, TiledLayerType::OBJECT);
    auto main = std::dynamic_pointer_cast<TiledTileLayer>(map->getLayer("Main"));
    ASSERT_TRUE(main);
    const auto& ids = main->get_tileArray();
    // One id for each cell, 26 times 15, empty cells included.
    ASSERT_EQ(ids.size(), 390u);
    EXPECT_EQ(ids[0], 16);
    EXPECT_EQ(ids[1], 16);
    EXPECT_EQ(ids[2], 16);
    EXPECT_EQ(main->tiles.size(), 390u);
}

TEST(TiledMapTest, AttributesHaveTheirDefaultsAndParses) {
    // Present but unreadable differs from absent: "abc" loads as 0, and makes the full height 0
    // too, while a missing height fails the load. "26px" reads as 26.
    auto map = loadMap(R"(<map width="26px" height="abc" tilewidth="16" tileheight="8"/>)");
    EXPECT_EQ(map->version, "unknown");
    EXPECT_EQ(map->orientation, "orthogonal");
    EXPECT_EQ(map->width, 26);
    EXPECT_EQ(map->height, 0);
    EXPECT_EQ(map->fullWidth, 416);
    EXPECT_EQ(map->fullHeight, 0);
    EXPECT_TRUE(map->properties->keys.empty());
    EXPECT_FALSE(map->getLayer("Main"));
    EXPECT_FALSE(map->getTileSet("altset"));
}

TEST(TiledMapTest, BackgroundColourIsReadAsArgb) {
    // Six digits get full opacity, so ff8000 becomes FFFF8000; with eight digits the first two are
    // the alpha. Text that is no colour gives 0 instead of failing.
    const std::pair<const char*, uint32_t> cases[] = {
        {"#ff8000", 0xFFFF8000u}, {"#80ff8000", 0x80FF8000u}, {"no colour", 0u}};
    for (const auto& [text, argb] : cases) {
        auto map = loadMap(mapText("", std::string("backgroundcolor=\"") + text + "\""));
        EXPECT_EQ(uint32_t(int(map->backgroundColor)), argb) << text;
    }
}

TEST(TiledMapTest, RootPathComesFromTheAssetPathUnlessGiven) {
    addFile("levels/root.tmx", mapText(""));
    addFile("root.tmx", mapText(""));
    EXPECT_EQ(lang::make<TiledMap>(std::string("tiled:levels/root.tmx"))->rootPath, "tiled:levels/");
    // The path is cut after the last slash, or after the library's colon when there is no slash,
    // so that a relative name can be appended directly.
    EXPECT_EQ(lang::make<TiledMap>(std::string("tiled:root.tmx"))->rootPath, "tiled:") << "the top of its library";
    // A given root path is kept as written; no slash is added to it.
    EXPECT_EQ(lang::make<TiledMap>(std::string("tiled:root.tmx"), std::string("maps"))->rootPath, "maps");
    EXPECT_EQ(failureOf([] { lang::make<TiledMap>(std::string("tiled:none.tmx")); }),
              "Invalid TMX document: tiled:none.tmx");
}

TEST(TiledMapTest, AnExternalTilesetIsFoundInTheMapsOwnLibrary) {
    addFile("desert.tsx", R"(<tileset name="sand" tilewidth="16" tileheight="16">
        <image source="sand.png" width="64" height="16"/></tileset>)");
    // Files are registered without the library prefix and loaded with it, so each call makes a map
    // at the given path that refers to a tileset relative to itself.
    auto mapWith = [](const std::string& path, const std::string& source) {
        addFile(path, mapText(R"(<tileset firstgid="1" source=")" + source + R"("/>)"));
        return lang::make<TiledMap>("tiled:" + path);
    };
    EXPECT_EQ(mapWith("desert.tmx", "desert.tsx")->tilesetArray.at(0)->name, "sand");
    EXPECT_EQ(mapWith("maps/desert.tmx", "../desert.tsx")->tilesetArray.at(0)->name, "sand");
    // From maps/deep, the "." changes nothing and the two ".." remove deep and maps, which leaves
    // desert.tsx at the top of the library.
    EXPECT_EQ(mapWith("maps/deep/desert.tmx", "./../../desert.tsx")->tilesetArray.at(0)->name, "sand");
    // Climbing out of the library stays refused, and never lands in another library.
    EXPECT_EQ(failureOf([&] { mapWith("desert.tmx", "../desert.tsx"); }),
              "Invalid TSX tileset path: tiled:../desert.tsx");
    // The first ".." uses up maps and the second has nothing left to remove, so it stays in the
    // path that the message reports.
    EXPECT_EQ(failureOf([&] { mapWith("maps/desert.tmx", "../../desert.tsx"); }),
              "Invalid TSX tileset path: tiled:../desert.tsx");
}

TEST(TiledMapTest, ReadsFromAParsedDocumentOrElement) {
    // The map sits inside another element, because the constructor expects the parent of a map
    // element. The nodes passed below are handles into doc, which must stay alive while they are
    // used.
    auto doc = TiledXml::parse("<wrap>" + mapText(R"(<layer name="A" width="4" height="2"><data/></layer>)") +
                               "<note>text</note></wrap>");
    auto fromElement = lang::make<TiledMap>(doc->child("wrap"));
    EXPECT_EQ(fromElement->rootPath, "");
    EXPECT_EQ(fromElement->layers.size(), 1u);
    // Handing over the map element itself fails, since the search is for a map child inside it.
    // The document node fails likewise, as its direct child is wrap, and a text node is refused
    // for its type.
    EXPECT_EQ(failureOf([&] { lang::make<TiledMap>(doc->child("wrap").child("map")); }), "map is missing element map");
    EXPECT_EQ(failureOf([&] { lang::make<TiledMap>(pugi::xml_node(*doc)); }), "Document is missing element map");
    EXPECT_EQ(failureOf([&] { lang::make<TiledMap>(doc->child("wrap").child("note").first_child()); }),
              "Invalid nodeType PCData");
}

TEST(TiledMapTest, RequiredAttributesFailTheLoad) {
    for (const char* name : {"width", "height", "tilewidth", "tileheight"}) {
        std::string attributes = R"(width="4" height="2" tilewidth="16" tileheight="16")";
        // The search finds the first match, and "width" is also the tail of "tilewidth"; it works
        // because the plain names come first in the string.
        auto        at = attributes.find(std::string(name) + "=\"");
        // Removes the name, the equals sign and the quoted value. For width, at is 0, the search
        // for the closing quote starts at 7 and finds it at 8, so 9 characters go.
        attributes.erase(at, attributes.find('"', at + std::strlen(name) + 2) - at + 1);
        EXPECT_EQ(failureOf([&] { loadMap("<map " + attributes + "/>"); }),
                  std::string("map is missing attribute ") + name);
    }
}

TEST(TiledMapTest, NoLoadListKeepsNamedTilesetsAndLayersOut) {
    // The list mixes comma, semicolon and bar with stray spaces, and all three must split it and
    // the spaces must go. The names cover a tileset and each of the three layer kinds, with one
    // unlisted tileset and layer left to prove that the rest still load.
    std::string body = R"(<properties><property name="noload" value="Hidden, Debug ; Extra|Old"/></properties>
      <tileset name="Hidden"><image source="a.png"/></tileset><tileset name="Kept"><image source="b.png"/></tileset>
      <layer name="Debug" width="4" height="2"><data/></layer><objectgroup name="Extra"/>
      <imagelayer name="Old"><image source="c.png"/></imagelayer><objectgroup name="Shown"/>)";
    auto        map = loadMap(mapText(body));
    EXPECT_EQ(map->noLoadHash, (std::set<std::string>{"Hidden", "Debug", "Extra", "Old"}));
    ASSERT_EQ(map->tilesetArray.size(), 1u);
    EXPECT_EQ(map->tilesetArray[0]->name, "Kept");
    ASSERT_EQ(map->layers.size(), 1u);
    EXPECT_EQ(map->layers[0]->name, "Shown");
}

TEST(TiledMapTest, EmptyNoLoadPieceKeepsOutUnnamedTilesetReferences) {
    addFile("data/tilesets/ext.tsx", R"(<tileset name="ext"><image source="e.png"/></tileset>)");
    // The doubled comma yields an empty piece. The tileset element in the map has only a firstgid
    // and a source, so its name counts as empty and matches; the name "ext" inside the external
    // file doesn't save it.
    std::string body = R"(<properties><property name="noload" value="a,,b"/></properties>
      <tileset firstgid="1" source="../tilesets/ext.tsx"/>)";
    auto        map = loadMap(mapText(body));
    EXPECT_EQ(map->noLoadHash.count(""), 1u);
    EXPECT_TRUE(map->tilesetArray.empty());
}

TEST(TiledMapTest, LayersKeepDocumentOrderAndLaterNamesakesWin) {
    // Element names are matched without regard to case, so LAYER and ObjectGroup load. The group
    // element is not entered, so its inner layer is left out.
    std::string body = R"(<LAYER name="Main" width="4" height="2"><data/></LAYER><ObjectGroup name="Main"/>
      <group name="g"><layer name="Inner" width="4" height="2"><data/></layer></group>
      <imagelayer name="Back"><image source="bg.png"/></imagelayer>)";
    auto        map = loadMap(mapText(body));
    ASSERT_EQ(map->layers.size(), 3u);
    EXPECT_EQ(map->layers[0]->type, TiledLayerType::TILE);
    EXPECT_EQ(map->layers[1]->type, TiledLayerType::OBJECT);
    EXPECT_EQ(map->layers[2]->type, TiledLayerType::IMAGE);
    // Both namesakes stay in the layers list; only lookup by name prefers the later one.
    EXPECT_EQ(map->getLayer("Main"), map->layers[1]);
    EXPECT_FALSE(map->getLayer("Inner"));
    EXPECT_EQ(map->layers[0]->map, map.get());
}

TEST(TiledMapTest, GidOwnerCoversTheTilesetRange) {
    // The fixture tileset covers ids 1 to 48, so 0 and 49 are the nearest ids outside it on either
    // side.
    auto map = loadMap(mapText(kTileset));
    auto tileset = map->getTileSet("altset");
    EXPECT_FALSE(map->getGidOwner(0));
    EXPECT_EQ(map->getGidOwner(1), tileset);
    EXPECT_EQ(map->getGidOwner(48), tileset);
    EXPECT_FALSE(map->getGidOwner(49));
}

TEST(TiledMapTest, MapPropertiesMergeInDocumentOrder) {
    auto map = loadMap(mapText(R"(<properties><property name="a" value="1"/><property name="b" value="2"/>
      </properties><properties><property name="a" value="3"/></properties>)"));
    EXPECT_EQ(map->properties->get("a"), "3");
    EXPECT_EQ(map->properties->get("b"), "2");
    // Overwriting a keeps a single entry for it, so the key is not listed twice.
    EXPECT_EQ(map->properties->keysIterator(), (std::vector<std::string>{"a", "b"}));
}

TEST(TiledMapTest, LayerTypeTextAndNames) {
    EXPECT_EQ(toString(TiledLayerType::OBJECT), "TiledLayerType.OBJECT");
    EXPECT_EQ(tiledLayerTypeByName("IMAGE"), TiledLayerType::IMAGE);
    // Lookup by name is exact in case and gives an empty result for an unknown name, unlike the
    // matching of layer elements.
    EXPECT_FALSE(tiledLayerTypeByName("Image"));
}
