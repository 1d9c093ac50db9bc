/*
 * Follows a tile map from loading to destruction: the tile size, frames and tile types a sheet
 * yields, then scale, colour, hold on the sheet, collision sides and signals. The fixture gives
 * either a blank map for the test to load or one already loaded with data. State that the map
 * keeps to itself is read through the access struct, which also hands out the buffer flag by
 * reference so that a test can reset it.
 */
#include "arc/tile/ArcTilemap.h"

#include <gtest/gtest.h>

#include "ArcTilemapTestAccess.h"
#include "TileFixture.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/frames/ArcFramesCollection.h"
#include "arc/math/ArcCallbackPoint.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/tile/ArcTile.h"
#include "arc/tile/AutoTileGraphics.h"
#include "lang/Class.h"
#include "lang/Error.h"

namespace arc {
namespace {

using ArcTilemapTest = test::TileFixture;

TEST_F(ArcTilemapTest, SheetOfOneRowGivesSquareTilesAndOneTypePerFrame) {
    auto m = blank();
    // Tile size 0 makes the height of the one-row sheet the side of a tile. The number of types
    // follows the sheet's 8 frames, not the four values used in the data.
    m->loadMapFromArray({0, 1, 7, 3}, 2, 2, sheet(8), 0, 0);
    EXPECT_EQ(ArcTilemapTestAccess::tileWidth(*m), 16);
    EXPECT_EQ(ArcTilemapTestAccess::tileHeight(*m), 16);
    EXPECT_EQ(m->get_frames()->get_numFrames(), 8);
    ASSERT_EQ(ArcTilemapTestAccess::tileObjects(*m).size(), 8u);
    EXPECT_FALSE(ArcTilemapTestAccess::tileObjects(*m)[0]->get_visible());
    EXPECT_EQ(ArcTilemapTestAccess::tileObjects(*m)[0]->get_allowCollisions(), 0);
    EXPECT_EQ(ArcTilemapTestAccess::tileObjects(*m)[0]->frame, nullptr);
    for (int i = 1; i < 8; ++i) {
        EXPECT_TRUE(ArcTilemapTestAccess::tileObjects(*m)[i]->get_visible()) << i;
        EXPECT_EQ(ArcTilemapTestAccess::tileObjects(*m)[i]->get_allowCollisions(), ArcObject::ANY) << i;
        // Pointers are compared: a type must hold the collection's own frame, not an equal copy.
        EXPECT_EQ(ArcTilemapTestAccess::tileObjects(*m)[i]->frame, m->get_frames()->frames[i]) << i;
    }
    EXPECT_EQ(m->get_width(), 32);
    EXPECT_EQ(m->get_height(), 32);
}

TEST_F(ArcTilemapTest, StartingIndexShiftsTheFrames) {
    auto m = blank();
    // The last three arguments are the starting, drawing and collision index. Starting at 2, the 4
    // frames need types 0 to 5: type 2 shows frame 0, type 5 frame 3, and the types below 2 have
    // no frame.
    m->loadMapFromArray({2, 3}, 2, 1, sheet(4), 16, 16, std::nullopt, 2, 2, 2);
    ASSERT_EQ(ArcTilemapTestAccess::tileObjects(*m).size(), 6u);
    EXPECT_EQ(ArcTilemapTestAccess::tileObjects(*m)[2]->frame, m->get_frames()->frames[0]);
    EXPECT_EQ(ArcTilemapTestAccess::tileObjects(*m)[5]->frame, m->get_frames()->frames[3]);
    EXPECT_EQ(ArcTilemapTestAccess::tileObjects(*m)[1]->frame, nullptr);
}

TEST_F(ArcTilemapTest, MissingTileSheetIsAnError) {
    auto m = blank();
    try {
        m->loadMapFromArray({1}, 1, 1, "no/such/sheet.png", 16, 16);
        // FAIL returns from the test, so the check after the catch is reached only when the load
        // has thrown.
        FAIL() << "no throw";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "Tile sheet \"no/such/sheet.png\" could not be loaded");
    }
    // A failed load must not leave a partly built list of types behind.
    EXPECT_TRUE(ArcTilemapTestAccess::tileObjects(*m).empty());
}

TEST_F(ArcTilemapTest, BuiltInAutoTileSheetsHaveTheirLayout) {
    struct Case {
        const lang::Class* type;
        int                tile, frames;
    };
    // FULL numbers its shapes 1 to 47, so together with tile 0 for empty cells its sheet has 48
    // frames.
    for (Case c : {Case{&lang::Class::of<GraphicAuto>(), 8, 16}, Case{&lang::Class::of<GraphicAutoAlt>(), 8, 16},
                   Case{&lang::Class::of<GraphicAutoFull>(), 16, 48}}) {
        auto m = blank();
        m->loadMapFromArray({1, 1, 0, 1}, 2, 2, c.type, c.tile, c.tile, ArcTilemapAutoTiling::FULL);
        EXPECT_EQ(m->get_frames()->get_numFrames(), c.frames) << c.type->name();
        EXPECT_EQ(ArcTilemapTestAccess::tileWidth(*m), c.tile) << c.type->name();
    }
}

TEST_F(ArcTilemapTest, GameTileSheetLoadsFromTheAssetLibrary) {
    // A level-sized layer under ALT, as the level builder loads one.
    std::vector<int> data(26 * 15, 0);
    // Only the last row, 14 of 0 to 14, is filled, so the row above it must still read 0 after
    // shaping.
    for (int c = 0; c < 26; ++c) data[14 * 26 + c] = 1;
    auto m = blank();
    m->loadMapFromArray(data, 26, 15, "assets/images/tilesets/altset1.png", 16, 16, ArcTilemapAutoTiling::ALT);
    EXPECT_EQ(m->get_frames()->get_numFrames(), 48);
    EXPECT_EQ(m->get_width(), 416);
    EXPECT_EQ(m->get_height(), 240);
    // The floor row against the map's left, right and lower edges: up empty, so bits right, down and left.
    EXPECT_EQ(m->getTile(5, 14), 1 + 2 + 4 + 8);
    EXPECT_EQ(m->getTile(5, 13), 0);
}

TEST_F(ArcTilemapTest, ScaleResizesTheMap) {
    std::vector<int> data(26 * 15, 1);
    auto             m = map(data, 26, 15);
    m->scale->set(2, 2);
    EXPECT_EQ(ArcTilemapTestAccess::scaledTileWidth(*m), 32);
    // 26 tiles x 16 pixels x scale 2 = 832. Writing through the scale point is enough; no call on
    // the map itself is needed.
    EXPECT_EQ(m->get_width(), 832);
    EXPECT_EQ(m->get_height(), 480);
    m->scale->set_y(0.5);
    // Changing y alone recomputes the height: 15 x 16 x 0.5 = 120.
    EXPECT_EQ(m->get_height(), 120);
}

TEST_F(ArcTilemapTest, ColourAndAlphaReachTheTransform) {
    auto m = map({1}, 1, 1);
    // The setter clamps to the range 0 to 1 and returns the value it kept, not the one passed in.
    EXPECT_EQ(m->set_alpha(1.5), 1.0);
    EXPECT_EQ(m->set_alpha(-1), 0.0);
    m->set_alpha(0.5);
    m->set_color(0xFF0000);
    // Held by reference, so the later checks read the live transform, including the value poked
    // into it below.
    const dais::ColorTransform& t = m->colorTransform;
    EXPECT_EQ(t.redMultiplier, 1);
    EXPECT_EQ(t.greenMultiplier, 0);
    EXPECT_EQ(t.blueMultiplier, 0);
    EXPECT_EQ(t.alphaMultiplier, 0.5);
    // The same colour again does not recompute.
    m->colorTransform.greenMultiplier = 0.25;
    m->set_color(0xFF0000);
    EXPECT_EQ(t.greenMultiplier, 0.25);
    m->set_color(0xFFFFFF);
    m->set_alpha(1);
    // A real change of colour recomputes the multipliers and overwrites the poked 0.25.
    EXPECT_EQ(t.greenMultiplier, 1);
    EXPECT_EQ(t.alphaMultiplier, 1);
}

TEST_F(ArcTilemapTest, MapHoldsOneUseOfItsSheet) {
    auto m = map({1}, 1, 1);
    auto first = m->get_graphic();
    EXPECT_EQ(first->get_useCount(), 1);
    // Setting the sheet the map already holds must neither add a use nor drop the only one.
    m->set_graphic(first);
    EXPECT_EQ(first->get_useCount(), 1);
    auto other = sheet(4);
    m->set_graphic(other);
    EXPECT_EQ(other->get_useCount(), 1);
    m->destroy();
    EXPECT_EQ(other->get_useCount(), 0);
}

TEST_F(ArcTilemapTest, MapCollisionSidesChangeOnlySolidTypes) {
    auto m = blank();
    m->loadMapFromArray({1}, 1, 1, sheet(4), 16, 16, std::nullopt, 0, 1, 2);
    // Type 1 is drawn but lies below the collision index 2, so it stays passable; types from 2 up
    // take the new sides.
    m->set_allowCollisions(ArcObject::UP);
    EXPECT_EQ(m->getTileCollisions(1), 0);
    EXPECT_EQ(m->getTileCollisions(2), ArcObject::UP);
    m->set_allowCollisions(0);
    EXPECT_EQ(m->getTileCollisions(3), 0);
}

TEST_F(ArcTilemapTest, CameraAndGameChangesMarkTheBuffersAndDestroyStopsListening) {
    // Both front ends are installed before the map is made, so that it can subscribe to their
    // signals.
    ArcG::signals = lang::make<SignalFrontEnd>();
    ArcG::cameras = lang::make<CameraFrontEnd>();
    auto m = map({1}, 1, 1);
    EXPECT_FALSE(ArcTilemapTestAccess::checkBufferChanges(*m));
    ArcG::cameras->cameraAdded->dispatch(camera);
    EXPECT_TRUE(ArcTilemapTestAccess::checkBufferChanges(*m));
    // Reset by hand, so that the next true can only come from the resize.
    ArcTilemapTestAccess::checkBufferChanges(*m) = false;
    ArcG::signals->gameResized->dispatch(100, 100);
    EXPECT_TRUE(ArcTilemapTestAccess::checkBufferChanges(*m));
    m->destroy();
    // A listener left behind would let a later signal call into a destroyed map.
    EXPECT_EQ(ArcG::cameras->cameraAdded->numListeners(), 0u);
    EXPECT_EQ(ArcG::signals->gameResized->numListeners(), 0u);
    // These are globals, cleared so that later tests do not find this test's front ends.
    ArcG::cameras = nullptr;
    ArcG::signals = nullptr;
}

}  // namespace
}  // namespace arc
