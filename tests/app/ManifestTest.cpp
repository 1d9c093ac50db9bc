/*
 * Checks the asset manifest against the data embedded in the program. ManifestResources::init
 * registers a library that dais::Assets hands out as "default", and manifestText() supplies the
 * serialized records that AssetManifest::parse turns into objects. The fixture tests compare those
 * records with EmbeddedResources and with the library, and they share the static state that
 * SetUpTestSuite sets up once. The plain tests at the end need no set-up, as they use a literal
 * manifest text and constants.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/AssetPaths.h"
#include "app/ManifestResources.h"
#include "dais/utils/AssetLibrary.h"
#include "dais/utils/AssetManifest.h"
#include "dais/utils/Assets.h"
#include "dais/utils/EmbeddedResources.h"

using game::ManifestResources;

namespace {

class ManifestTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one. A test that calls init
    // with another configuration has to restore this one itself.
    static void                                 SetUpTestSuite() { ManifestResources::init(nullptr); }
    static std::shared_ptr<dais::AssetManifest> manifest() {
        return dais::AssetManifest::parse(ManifestResources::manifestText(), "");
    }
};

TEST_F(ManifestTest, InitWithoutConfigurationRegistersTheLibraryForPreloading) {
    EXPECT_EQ(ManifestResources::get_rootPath(), ManifestResources::programDirectory());
    EXPECT_EQ(ManifestResources::get_rootPath()->back(), '/');
    ASSERT_EQ(ManifestResources::get_preloadLibraries().size(), 1u);
    EXPECT_TRUE(ManifestResources::get_preloadLibraryNames().empty());
    // Compares pointers: the preload list must hold the very object that Assets returns, not an
    // equal copy.
    EXPECT_EQ(ManifestResources::get_preloadLibraries()[0], dais::Assets::getLibrary("default"));
    EXPECT_EQ(dais::Assets::defaultRootPath, *ManifestResources::get_rootPath());
}

TEST_F(ManifestTest, AConfiguredRootPathIsTakenAsItIs) {
    ManifestResources::init(lang::Dynamic::makeRecord({{"rootPath", "data"}}));
    EXPECT_EQ(ManifestResources::get_rootPath(), "data");
    // The root path is static, so "data" would otherwise reach whichever fixture test runs next.
    ManifestResources::init(nullptr);
}

TEST_F(ManifestTest, TheRecordsDescribeEveryEmbeddedAsset) {
    auto m = manifest();
    // The total is the sum of the counts per type below: 3 + 90 + 5 + 26 + 64 = 188. Adding or
    // removing an asset changes both.
    ASSERT_EQ(m->assets.size(), 188u);
    std::map<std::string, int> types;
    for (const auto& record : m->assets) {
        ++types[record.type];
        auto entry = dais::EmbeddedResources::find(record.id);
        // Has to stop the test on failure, because the next line dereferences the entry.
        ASSERT_NE(entry, nullptr) << record.id;
        EXPECT_EQ(uint64_t(record.size), entry->size) << record.id;
    }
    EXPECT_EQ(types,
              (std::map<std::string, int>{{"FONT", 3}, {"IMAGE", 90}, {"MUSIC", 5}, {"SOUND", 26}, {"TEXT", 64}}));
    EXPECT_EQ(m->version, 2);
    EXPECT_FALSE(m->name.has_value());
}

TEST_F(ManifestTest, TheEmbeddedIdsLieTogetherApartFromTheData) {
    // A lookup bisects the ids; were each id beside its file, it would bring a page of every file into memory.
    for (uint64_t i = 0; i + 1 < dais::EmbeddedResources::count(); ++i) {
        // The loop bound adds 1 to i instead of subtracting 1 from the unsigned count, so a count
        // of zero gives no iterations rather than wrapping round.
        const char* id = dais::EmbeddedResources::at(i).id;
        // Both sides are const char*, so EXPECT_EQ compares addresses, not text. Each id must
        // start right after the terminating zero of the one before: an id of 10 characters puts
        // the next 11 bytes on.
        EXPECT_EQ(dais::EmbeddedResources::at(i + 1).id, id + std::strlen(id) + 1) << id;
    }
}

TEST_F(ManifestTest, TypesAndClassNamesFollowTheFile) {
    std::map<std::string, dais::AssetManifest::Record> byId;
    auto                                               m = manifest();
    for (const auto& record : m->assets) byId[record.id] = record;
    // Indexing the map with an id it lacks inserts an empty record, so a missing asset shows up
    // here as a wrong type.
    EXPECT_EQ(byId["assets/music/Vennick - Turkish March.ogg"].type, "SOUND");
    EXPECT_EQ(byId["assets/music/Tessaly - Minuetto.ogg"].type, "MUSIC");
    EXPECT_EQ(byId["arc/sounds/beep.ogg"].type, "SOUND");
    EXPECT_EQ(byId["assets/fonts/ARCADE_N.TTF"].type, "FONT");
    EXPECT_EQ(byId["assets/data/levels/level1.tmx"].type, "TEXT");
    // Letters become lower case and each other character shown here becomes one underscore, so " -
    // " turns into three.
    EXPECT_EQ(byId["assets/images/tilesets/autoset - Kopie.png"].className,
              "__ASSET__assets_images_tilesets_autoset___kopie_png");
    EXPECT_EQ(byId["assets/data/data-goes-here.txt"].size, 0);
    // Uses count, since operator[] would insert the very id that must be absent.
    EXPECT_EQ(byId.count("arc/fonts/nokiafc22.LICENSE.txt"), 0u) << "licences are not assets";
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    for (const auto& [id, record] : byId) EXPECT_NE(id.rfind("__ASSET__:", 0), 0u) << "class-bound: " << id;
}

TEST_F(ManifestTest, TheAssetsTextUsesStringReferences) {
    std::string text = ManifestResources::manifestText();
    // The length prefix counts the escaped text: each slash takes three characters as %2F, giving
    // 34 for an id of 30.
    EXPECT_NE(text.find("y34:assets%2Fdata%2Fdata-goes-here.txt"), std::string::npos);
    // After the first record the field names and the type "TEXT" are back-references.
    auto second = text.find("goR0i");
    ASSERT_NE(second, std::string::npos);
    // "goR0i" has five characters: g closes the first record, o opens the second, R0 repeats the
    // field name "size" and i introduces its number. The search therefore starts at the first
    // digit of the size.
    auto afterSize = text.find_first_not_of("0123456789", second + 5);
    EXPECT_EQ(text.substr(afterSize, 7), "R1R2R3y");
}

TEST_F(ManifestTest, TheLibraryServesAssetsByExactId) {
    EXPECT_TRUE(dais::Assets::exists("assets/images/bg.png", dais::AssetType::IMAGE));
    EXPECT_NE(dais::Assets::getBitmapData("assets/images/bg.png", false), nullptr);
    EXPECT_FALSE(dais::Assets::exists("assets/images/BG.PNG"));
    EXPECT_EQ(dais::Assets::getBitmapData("assets/images/BG.PNG", false), nullptr);
    auto library = dais::Assets::getLibrary("default");
    EXPECT_EQ(library->className("assets/images/bg.png"), "__ASSET__assets_images_bg_png");
}

TEST(AssetManifestParse, DecodesTheRecordText) {
    // Strings are numbered from 0 as they first appear: size, type, TEXT, className, __A, id. In
    // the second record R0 i5 thus reads as size 5, R1 R2 as type TEXT, R3 as className and R5 as
    // id.
    auto m = dais::AssetManifest::parse(
        R"({"name":null,"assets":"aoy4:sizezy4:typey4:TEXTy9:classNamey3:__Ay2:idy34:assets%2Fdata%2Fdata-goes-here.txtgoR0i5R1R2R3y3:__BR5y5:a%20bgh","rootPath":null,"version":2,"libraryArgs":[],"libraryType":null})",
        "root/");
    ASSERT_EQ(m->assets.size(), 2u);
    EXPECT_EQ(m->assets[0].id, "assets/data/data-goes-here.txt");
    EXPECT_EQ(m->assets[0].size, 0);
    EXPECT_EQ(m->assets[1].type, "TEXT") << "R2 stands for TEXT";
    EXPECT_EQ(m->assets[1].id, "a b");
    EXPECT_EQ(m->assets[1].size, 5);
    // The text has a null rootPath, so the second argument of parse supplies it.
    EXPECT_EQ(m->rootPath, "root/");
    EXPECT_THROW(dais::AssetManifest::parse("not json", ""), std::exception);
}

// A constant's name is the file name with "__" before the extension and "_" for a hyphen. The
// directory is left out, so ghost.png and ghost.wav differ only by their extension.
TEST(AssetPaths, NameEveryGameFileByItsFileName) {
    EXPECT_STREQ(game::AssetPaths::bg__png, "assets/images/bg.png");
    EXPECT_STREQ(game::AssetPaths::level12__tmx, "assets/data/levels/level12.tmx");
    EXPECT_STREQ(game::AssetPaths::ARCADE_N__TTF, "assets/fonts/ARCADE_N.TTF");
    EXPECT_STREQ(game::AssetPaths::data_goes_here__txt, "assets/data/data-goes-here.txt");
    EXPECT_STREQ(game::AssetPaths::cursor__png, "assets/images/gui/cursor.png");
    EXPECT_STREQ(game::AssetPaths::ghost__png, "assets/images/ghost.png");
    EXPECT_STREQ(game::AssetPaths::ghost__wav, "assets/sounds/ghost.wav");
    EXPECT_STREQ(game::AssetPaths::powerups__xml, "assets/images/sheets/powerups.xml");
}

}  // namespace
