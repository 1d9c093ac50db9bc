/*
 * Tests the loader of Ogmo level documents from construction to the reading of its layers. Texts
 * are served through an asset library filled by serve(), or by a class whose toString() gives the
 * document; the loader then yields a size, properties, a tile map, entities and rectangles.
 * Failures are caught by failureOf() and compared by message, including those for numbers that do
 * not fit in 32 bits.
 */
#include "arc/addons/editors/ogmo/ArcOgmoLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArcOgmoLoaderTestAccess.h"
#include "arc/ArcG.h"
#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcRect.h"
#include "arc/system/EmbeddedText.h"
#include "arc/tile/ArcTilemap.h"
#include "dais/display/BitmapData.h"
#include "dais/utils/AssetLibrary.h"
#include "dais/utils/Assets.h"
#include "lang/Class.h"
#include "support/EngineFixture.h"

namespace {

using arc::ArcOgmoLoader;
using tiledtest::failureOf;

// Carries the special cases the tests depend on: a hexadecimal height, two layers of the same
// name, a comment between entities, rectangles with differing element names, missing or unreadable
// numbers, and an empty layer.
const char* const LEVEL = R"(<level width="640" height="0x1E0" music="tune 1" gravity="9.8">
  <tiles>0,1,2
3,4,5</tiles>
  <tiles>9,9</tiles>
  <entities>
    <Player x="16" y="32"/>
    <!-- a note -->
    <Coin x="48" y="32" value="5"/>
  </entities>
  <rectangles>
    <rect x="8" y="16" w="32"/>
    <any x="0x10" y="-4" w="abc" h="12"/>
  </rectangles>
  <empty/>
</level>)";

/// Level texts served as assets of the library "ogmo" ("ogmo:a.oel").
std::string serve(const std::string& name, const std::string& text) {
    // The initialiser runs on the first call only, so the library is registered once and later
    // calls just add to it.
    static std::shared_ptr<dais::AssetLibrary> files = [] {
        auto made = lang::make<dais::AssetLibrary>();
        dais::Assets::registerLibrary("ogmo", made);
        return made;
    }();
    // A name may be served again with another text, as the tests do with "b.oel"; the loader made
    // next reads the new text.
    files->addAsset(name, dais::AssetType::TEXT, text);
    return "ogmo:" + name;
}

/// A level class: a text class whose text is the level above.
class LevelClass : public arc::EmbeddedTextBase {
public:
    static constexpr const char* CLASS_NAME = "test.OgmoLevel";
    std::string                  toString() const override { return LEVEL; }
};

// A string literal cannot be a template argument itself, so the resource name needs an array at
// namespace scope.
inline constexpr char BUILT_IN_TEXT[] = "__ASSET__:file_arc_system_VirtualInputData";
class BuiltInText : public arc::EmbeddedText<BUILT_IN_TEXT> {
public:
    static constexpr const char* CLASS_NAME = "test.BuiltInText";
};

class OgmoLoader : public arc::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set after the engine has started, and taken down before it in TearDown().
        arc::ArcG::bitmap = lang::make<arc::BitmapFrontEnd>();
    }
    void TearDown() override {
        // The bitmaps are reset while the engine still runs; only then is the front end dropped.
        arc::ArcG::bitmap->reset();
        arc::ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
};

TEST_F(OgmoLoader, SizeAndPropertiesComeFromTheRootFromAnAssetOrALevelClass) {
    // Both sources hold the same document, so one set of expectations serves for the asset and for
    // the class.
    for (auto loader : {lang::make<ArcOgmoLoader>(serve("a.oel", LEVEL)),
                        lang::make<ArcOgmoLoader>(&lang::Class::of<LevelClass>())}) {
        EXPECT_EQ(loader->width, 640);
        EXPECT_EQ(loader->height, 480) << "hexadecimal";
        EXPECT_EQ(loader->getProperty("music"), "tune 1");
        EXPECT_EQ(loader->getProperty("gravity"), "9.8") << "text, unconverted";
        EXPECT_EQ(std::string(arc::ArcOgmoLoaderTestAccess::root(*loader).name()), "level");
    }
    // A leading space is skipped and text after the digits is ignored, so " -12px" reads as -12.
    // Text without a number, such as "abc", reads as 0 and is not a failure.
    EXPECT_EQ(lang::make<ArcOgmoLoader>(serve("b.oel", R"(<l width="abc" height=" -12px"/>)"))->height, -12);
    EXPECT_EQ(lang::make<ArcOgmoLoader>(serve("b.oel", R"(<l width="abc" height="1"/>)"))->width, 0);
}

TEST_F(OgmoLoader, TheFirstTileLayerBecomesATileMapOfTheGivenTileSize) {
    auto loader = lang::make<ArcOgmoLoader>(serve("a.oel", LEVEL));
    // 96 x 16 holds six tiles of 16 x 16, enough for the indices 0 to 5 of the layer.
    auto sheet = lang::make<dais::BitmapData>(96, 16, true, 0xFFFFFFFF);
    auto map = loader->loadTilemap(sheet);
    EXPECT_EQ(map->widthInTiles, 3);
    EXPECT_EQ(map->heightInTiles, 2);
    EXPECT_EQ(map->getTile(2, 1), 5);
    EXPECT_EQ(map->get_width(), 48) << "16-pixel tiles by default";
    // The sheet also holds six tiles of 32 x 8. The map stays 3 x 2 tiles, so it measures 3 * 32 =
    // 96 by 2 * 8 = 16.
    auto wide = loader->loadTilemap(sheet, 32, 8);
    EXPECT_EQ(wide->get_width(), 96);
    EXPECT_EQ(wide->get_height(), 16);
    map->destroy();
    wide->destroy();
}

TEST_F(OgmoLoader, EntitiesAndRectanglesArriveInDocumentOrder) {
    auto                     loader = lang::make<ArcOgmoLoader>(serve("a.oel", LEVEL));
    std::vector<std::string> entities;
    loader->loadEntities(lang::detached([&](const std::string& name, pugi::xml_node node) {
        entities.push_back(name + " " + node.attribute("x").value());
    }));
    // The comment between the two elements does not reach the callback.
    EXPECT_EQ(entities, (std::vector<std::string>{"Player 16", "Coin 48"}));

    std::vector<std::vector<double>> rectangles;
    loader->loadRectangles(lang::detached([&](arc::ArcRect* r) {
        // The numbers are copied out before put() gives the rectangle back to its pool, after
        // which it may be reused.
        rectangles.push_back({r->x, r->y, r->width, r->height});
        r->put();
    }));
    // The first element has no h, which gives 0. In the second, 0x10 is 16 and "abc" becomes 0;
    // its name "any" makes no difference.
    EXPECT_EQ(rectangles, (std::vector<std::vector<double>>{{8, 16, 32, 0}, {16, -4, 0, 12}}));
    // A null callback does no harm on a layer without entities, though it fails on one that has
    // some.
    loader->loadEntities(nullptr, "empty");
}

TEST_F(OgmoLoader, EveryFaultOfTheDocumentIsReported) {
    auto loader = lang::make<ArcOgmoLoader>(serve("a.oel", LEVEL));
    struct Case {
        std::string           name;
        // Kept as a function so that the failure arises inside failureOf() and not while the table
        // is being built.
        std::function<void()> action;
        std::string           failure;
    };
    const Case cases[] = {
        {"no width", [] { lang::make<ArcOgmoLoader>(serve("c.oel", R"(<level height="4"/>)")); },
         "level is missing attribute width"},
        {"no height", [] { lang::make<ArcOgmoLoader>(serve("c.oel", R"(<level width="4"/>)")); },
         "level is missing attribute height"},
        {"unknown property", [&] { loader->getProperty("speed"); }, "level is missing attribute speed"},
        {"no tile layer", [&] { loader->loadTilemap(nullptr, 16, 16, "ground"); }, "level is missing element ground"},
        {"no entity layer", [&] { loader->loadEntities([](const std::string&, pugi::xml_node) {}, "actors"); },
         "level is missing element actors"},
        {"no rectangle layer", [&] { loader->loadRectangles([](arc::ArcRect* r) { r->put(); }, "zones"); },
         "level is missing element zones"},
        {"empty tile layer", [&] { loader->loadTilemap(nullptr, 16, 16, "empty"); }, "empty does not have data"},
        {"tile layer with more than text",
         [] {
             // The layer mixes text with a child element. No tile sheet is needed, because the
             // contents are refused first.
             lang::make<ArcOgmoLoader>(serve("d.oel", R"(<l width="1" height="1"><tiles>1<x/></tiles></l>)"))
                 ->loadTilemap(nullptr);
         },
         "tiles does not only have data"},
        {"null entity callback", [&] { loader->loadEntities(nullptr); }, "Null Function Pointer"},
        {"null rectangle callback", [&] { loader->loadRectangles(nullptr); }, "Null Function Pointer"},
        {"missing asset", [] { lang::make<ArcOgmoLoader>(std::string("ogmo:none.oel")); },
         "Invalid XML: No document element found"},
        {"no level at all", [] { lang::make<ArcOgmoLoader>(); }, "Invalid XML: No document element found"},
        {"a class that is no text", [] { lang::make<ArcOgmoLoader>(&lang::Class::of<arc::ArcTilemap>()); },
         "Invalid XML: No document element found"},
        {"only a comment", [] { lang::make<ArcOgmoLoader>(serve("e.oel", "<!-- nothing -->")); },
         "Invalid XML: No document element found"},
        {"malformed", [] { lang::make<ArcOgmoLoader>(serve("e.oel", "<level width='1'")); },
         "Invalid XML: Error parsing start element tag"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.action), c.failure) << c.name;
}

TEST_F(OgmoLoader, NumbersPast32BitsAreRefusedNamingTheirAttribute) {
    // Both values sit at the edge of what is accepted. 0xFFFFFFFF fills all 32 bits and, taken as
    // a signed number, is -1.
    auto edges = lang::make<ArcOgmoLoader>(serve("f.oel", R"(<level width="-2147483648" height="0xFFFFFFFF"/>)"));
    EXPECT_EQ(edges->width, INT32_MIN);
    EXPECT_EQ(edges->height, -1) << "hexadecimal is written unsigned";
    // 2147483648 is one above the largest signed 32-bit number and -2147483649 is one below the
    // smallest.
    const std::pair<const char*, const char*> sizes[] = {
        {R"(<level width="2147483648" height="1"/>)", "level attribute width does not fit in 32 bits"},
        {R"(<level width="1" height="99999999999999"/>)", "level attribute height does not fit in 32 bits"},
        {R"(<level width="1" height="-2147483649"/>)", "level attribute height does not fit in 32 bits"},
    };
    for (const auto& [text, failure] : sizes) {
        EXPECT_EQ(failureOf([&] { lang::make<ArcOgmoLoader>(serve("f.oel", text)); }), failure) << text;
    }
    const std::pair<const char*, const char*> rectangles[] = {
        {R"(<r x="2147483648"/>)", "r attribute x does not fit in 32 bits"},
        {R"(<r y="99999999999999"/>)", "r attribute y does not fit in 32 bits"},
        {R"(<r w="-2147483649"/>)", "r attribute w does not fit in 32 bits"},
        {R"(<r h="0x100000000"/>)", "r attribute h does not fit in 32 bits"},
    };
    for (const auto& [element, failure] : rectangles) {
        // The root is valid, so the loader is built and the failure comes from loadRectangles().
        // The good element stands before the bad one: a loader that called back while still
        // reading would already have handed it out.
        auto loader = lang::make<ArcOgmoLoader>(serve(
            "g.oel",
            std::string(R"(<level width="1" height="1"><rectangles><ok x="1"/>)") + element + "</rectangles></level>"));
        int  handedOut = 0;
        EXPECT_EQ(failureOf([&] {
                      loader->loadRectangles(lang::detached([&](arc::ArcRect* r) {
                          ++handedOut;
                          r->put();
                      }));
                  }),
                  failure)
            << element;
        EXPECT_EQ(handedOut, 0) << "a refused layer hands out none: " << element;
    }
}

TEST_F(OgmoLoader, ABuiltInTextClassReadsItsResource) {
    auto text = lang::make<BuiltInText>();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text->toString().rfind("base = 266 46 84 84\n", 0), 0u) << text->toString();
}

}  // namespace
