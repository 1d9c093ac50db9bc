/*
 * Takes the game's levels from file to tilemap and checks that nothing is lost on the way. One
 * test loads every level, compares its cells and sizes with the tilemap built from it, and checks
 * collision on two tiles. The other draws one level through a camera onto a headless window and
 * compares the frame pixel by pixel with a stored picture. Both build their tilemap through the
 * same helper and need the fixture's bitmap front end in place first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/addons/editors/tiled/TiledObject.h"
#include "arc/addons/editors/tiled/TiledObjectLayer.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/tile/ArcTile.h"
#include "arc/tile/ArcTilemap.h"
#include "dais/HeadlessStage.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Sprite.h"
#include "dais/utils/Assets.h"
#include "support/EngineFixture.h"
#include "support/PngFile.h"

namespace arc {
namespace {

// The path is built from the source directory, so the reference is found whatever directory the
// test runs in.
const std::filesystem::path kReference =
    std::filesystem::path(VELTRANE_SOURCE_DIR) / "tests/arc/addons/editors/tiled/level10-main-zoom2.png";

/// A level's tile layer "Main" drawn as the game draws it: its sheet under "assets/images/tilesets/", ids from the
/// tileset's first id on, and the tileset's one-way tiles colliding from above only.
std::shared_ptr<ArcTilemap> tilemapOf(TiledMap& level) {
    // The level must have a tile layer "Main" with a "tileset" property naming one of its
    // tilesets: the cast result and the optional are used without a check here.
    auto layer = std::dynamic_pointer_cast<TiledTileLayer>(level.getLayer("Main"));
    auto tileset = level.getTileSet(*layer->properties->get("tileset"));
    // Only the file name of the tileset's image is kept; its directory, written relative to the
    // map or tileset file, is replaced by the game's asset directory.
    auto sheet = "assets/images/tilesets/" + std::filesystem::path(tileset->imageSource).filename().string();
    auto tilemap = lang::make<ArcTilemap>();
    tilemap->loadMapFromArray(layer->get_tileArray(), level.width, level.height, sheet, tileset->tileWidth,
                              tileset->tileHeight, std::nullopt, tileset->firstGID, 1, 1);
    for (const auto& [id, properties] : tileset->tileProps) {
        // Properties are keyed by id within the tileset while the tilemap counts in map-wide ids,
        // so toGid has to convert: with a first id of 1, tile 16 becomes 17.
        if (properties->contains("oneway")) tilemap->setTileProperties(tileset->toGid(id), ArcObject::UP);
    }
    return tilemap;
}

class TiledLevelTilemapTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Made after the base set-up and taken down before the base tear-down, so the front end
        // lives wholly inside the engine's lifetime.
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
    }
    void TearDown() override {
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
};

TEST_F(TiledLevelTilemapTest, EveryLevelReadsAndLoadsIntoATilemap) {
    auto ids = tiledtest::levelIds();
    // Without the fixed count, a level list that came back short or empty would let the loop below
    // pass; adding or removing a level means changing this number.
    EXPECT_EQ(ids.size(), 57u);
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        auto level = lang::make<TiledMap>(id);
        ASSERT_EQ(level->tilesetArray.size(), 1u);
        auto tileset = level->tilesetArray[0];
        EXPECT_EQ(tileset->numTiles, 48);
        auto main = std::dynamic_pointer_cast<TiledTileLayer>(level->getLayer("Main"));
        ASSERT_TRUE(main);
        const auto& cells = main->get_tileArray();
        ASSERT_EQ(cells.size(), size_t(level->width * level->height));
        // Cell 0 is an empty cell and belongs to no tileset; any other id must fall within the
        // range of the level's single tileset.
        for (int32_t cell : cells) EXPECT_TRUE(cell == 0 || level->getGidOwner(cell) == tileset) << cell;
        auto entities = std::dynamic_pointer_cast<TiledObjectLayer>(level->getLayer("Entities"));
        ASSERT_TRUE(entities);
        int starts = 0;
        // The comparison yields 0 or 1, so the sum counts the start objects, and a level with none
        // or two fails.
        for (const auto& object : entities->objects) starts += object->type == "player_start";
        EXPECT_EQ(starts, 1);

        auto tilemap = tilemapOf(*level);
        EXPECT_EQ(tilemap->widthInTiles, level->width);
        EXPECT_EQ(tilemap->heightInTiles, level->height);
        EXPECT_EQ(tilemap->get_width(), level->fullWidth);
        EXPECT_EQ(tilemap->get_height(), level->fullHeight);
        // Loading must keep the map-wide ids as they are, cell for cell. ASSERT stops at the first
        // difference rather than reporting hundreds of cells.
        for (int i = 0; i < int(cells.size()); ++i) ASSERT_EQ(tilemap->getTileByIndex(i), cells[i]) << "cell " << i;
        ASSERT_TRUE(tilemap->tileAt(17));
        // Map-wide id 17 is the one-way tile and collides from above only; its neighbour 16 keeps
        // collision on all sides, which would catch an id shifted by one in tilemapOf.
        EXPECT_EQ(tilemap->tileAt(17)->get_allowCollisions(), ArcObject::UP);
        EXPECT_EQ(tilemap->tileAt(16)->get_allowCollisions(), ArcObject::ANY);
        tilemap->destroy();
    }
}

TEST_F(TiledLevelTilemapTest, LevelTenMainLayerDrawsLikeItsReference) {
    HeadlessStage window(832, 480);
    // The view of 416 by 240 at zoom 2 fills the window of 832 by 480 exactly.
    auto          view = lang::make<ArcCamera>(0, 0, 416, 240, 2);
    useDefaultCameras({view});
    ArcG::camera = view;
    // The camera's sprite has to be on the stage, or the window's frame would not contain what the
    // camera renders.
    window.stage->addChild(view->flashSprite);
    auto level = lang::make<TiledMap>(std::string("assets/data/levels/level10.tmx"));
    auto tilemap = tilemapOf(*level);
    tilemap->useScaleHack = false;
    // The order matters: the opaque black fill clears the view, the tilemap draws over it, render
    // passes the result on, and only then is the frame read.
    view->fill(0xFF000000, true, 1);
    tilemap->draw();
    view->render();
    auto pixels = window.frame();
    // A new reference: run with VELTRANE_RENDER_DIR set, look at the picture written there and copy it over.
    EXPECT_TRUE(::test::saveRender("level10-main-zoom2", window.width, window.height, pixels));
    // Binary mode keeps the PNG bytes unaltered. If the file can't be opened, bytes stays empty;
    // the render was saved beforehand, so there is still a picture to look at.
    std::ifstream      file(kReference, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    auto reference = dais::Assets::decodeImage(bytes.str());
    ASSERT_TRUE(reference) << kReference;
    ASSERT_EQ(reference->get_width(), window.width);
    ASSERT_EQ(reference->get_height(), window.height);
    int mismatches = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            uint32_t want = reference->getPixel32(x, y);
            // The count goes up only on a differing pixel, and only the first five are printed.
            // With 7 wrong pixels, five positions are reported and the final check shows 7.
            if (window.at(pixels, x, y) != want && mismatches++ < 5) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << window.at(pixels, x, y) << " want "
                              << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    tilemap->destroy();
    view->destroy();
}

}  // namespace
}  // namespace arc
