/*
 * Checks what a tilemap draws, by comparing window pixels, inspecting the batch of quads queued on
 * the camera, and reading the buffer that records which part of the map is in view. A draw clears
 * the camera, fills it, lets the map queue its tiles and renders them into a hidden window, so the
 * batch left behind describes the latest draw alone. With 8-pixel tiles and a 32-pixel view, the
 * window is 32 / 8 + 1 = 5 columns unless the map is smaller. One test switches to the bitmap
 * method and calls the buffer directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ArcTilemapTestAccess.h"
#include "TileFixture.h"
#include "arc/ArcCamera.h"
#include "arc/graphics/tile/ArcDrawQuadsItem.h"
#include "arc/math/ArcCallbackPoint.h"
#include "arc/math/ArcPoint.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/tile/ArcTile.h"
#include "arc/tile/ArcTilemapBuffer.h"
#include "dais/HeadlessStage.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"

namespace arc {
namespace {

// What an undrawn pixel shows, and so the starting colour in `expected`.
constexpr uint32_t BLACK = 0xFF000000;

/// A 32 x 32 game at zoom 2 in a 64 x 64 hidden window, drawn through one camera.
class TileDrawTest : public test::TileFixture {
protected:
    void SetUp() override {
        TileFixture::SetUp();
        view = lang::make<ArcCamera>(0, 0, 32, 32, 2);
        useDefaultCameras({view});
        ArcG::camera = view;
        // `window.frame()` captures the stage, so the camera's sprite has to be on it for anything
        // drawn to appear.
        window.stage->addChild(view->flashSprite);
    }
    void TearDown() override {
        // Maps are destroyed before the camera, since their buffers are made for it.
        TileFixture::TearDown();
        view->destroy();
    }
    std::vector<uint32_t> show(ArcTilemap& m) {
        // Drops what an earlier draw queued. Tests that draw twice rely on this when they count
        // quads, as with 2 quads after both draws of the tint test.
        view->clearDrawStack();
        view->canvas->get_graphics()->clear();
        view->fill(0, true, 1);
        m.draw();
        view->render();
        return window.frame();
    }
    /// A map of 8-pixel tiles from a 4-frame sheet (frame k coloured `frameColor(k)`).
    std::shared_ptr<ArcTilemap> small(const std::vector<int>& data, int width, int height) {
        auto m = blank();
        m->loadMapFromArray(data, width, height, sheet(4, 8), 8, 8);
        return m;
    }
    /// The colour a map at (mapX, mapY) of 8-pixel tiles should show at screen pixel (px, py) at zoom 2, each tile
    /// covering `extra` screen pixels more to the right and below, drawn row by row (later tiles on top).
    static uint32_t expected(const std::vector<int>& data, int width, double mapX, double mapY, int px, int py,
                             int extra) {
        uint32_t colour = BLACK;
        for (int i = 0; i < int(data.size()); ++i) {
            if (data[i] <= 0) continue;
            double left = 2 * (mapX + 8 * (i % width)), top = 2 * (mapY + 8 * (i / width));
            double cx = px + 0.5, cy = py + 0.5;
            if (cx >= left && cx < left + 16 + extra && cy >= top && cy < top + 16 + extra)
                colour = frameColor(data[i]);
        }
        return colour;
    }
    HeadlessStage              window{64, 64};
    std::shared_ptr<ArcCamera> view;
};

TEST_F(TileDrawTest, SmallMapAtZoomTwoShowsExactPixels) {
    const std::vector<int> data{1, 2, 0, 3, 3, 0, 2, 1};
    auto                   m = small(data, 4, 2);
    m->setPosition(-4, 6);
    // With the hack, a tile reaches one pixel over its empty neighbour: cell 1 then ends at 25
    // instead of 24, so pixel x 24 in the top row changes from black to its colour.
    for (bool hack : {false, true}) {
        m->useScaleHack = hack;
        auto px = show(*m);
        int  mismatches = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                uint32_t want = expected(data, 4, -4, 6, x, y, hack ? 1 : 0);
                // The counter rises for each wrong pixel but just the first five are printed,
                // which keeps a broken draw from flooding the log.
                if (window.at(px, x, y) != want && mismatches++ < 5) {
                    ADD_FAILURE() << "hack " << hack << " at " << x << "," << y << ": " << std::hex
                                  << window.at(px, x, y) << " want " << want;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "hack " << hack;
        // Cell (1, 0) covers game pixels 4..12 x 6..14; cell (0, 0) is cut off at the game's left edge.
        EXPECT_EQ(window.at(px, 10, 14), frameColor(2));
        EXPECT_EQ(window.at(px, 0, 12), frameColor(1));
        EXPECT_EQ(window.at(px, 45, 30), frameColor(1));
        // Cell (1, 1) holds 0. Screen row 30 stays black under the hack as well, because the tile
        // above it ends at 28 + 1.
        EXPECT_EQ(window.at(px, 16, 30), BLACK);
        EXPECT_EQ(window.at(px, 60, 20), BLACK);
    }
}

TEST_F(TileDrawTest, ColourAndAlphaAreAppliedToEveryTile) {
    auto m = small({1}, 1, 1);
    m->useScaleHack = false;
    m->set_alpha(0.5);
    m->set_color(0x00FF00);
    auto     px = show(*m);
    // Frame 1 is 0xFF204080 and is drawn over black, so half alpha brings green from 0x40 to 0x20;
    // the margin of 2 allows for rounding.
    uint32_t pixel = window.at(px, 4, 4);
    // Green channel of the tile (0x40) halved; red and blue multiplied away.
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), 0x20, 2);
    EXPECT_LE(int((pixel >> 16) & 0xFF), 1);
}

TEST_F(TileDrawTest, BatchIsColouredOnlyWhenTheMapIsTinted) {
    auto m = small({1, 2}, 2, 1);
    show(*m);
    ASSERT_TRUE(view->headTiles());
    EXPECT_EQ(view->headTiles()->quadCount(), 2);
    // An untinted map uses the smaller vertex layout, without colour. Half alpha alone is enough
    // to switch to the coloured one.
    EXPECT_EQ(view->headTiles()->floatsPerVertex(), ArcDrawQuadsItem::PLAIN_FLOATS);
    m->set_alpha(0.5);
    show(*m);
    EXPECT_EQ(view->headTiles()->quadCount(), 2);
    EXPECT_EQ(view->headTiles()->floatsPerVertex(), ArcDrawQuadsItem::COLORED_FLOATS);
}

TEST_F(TileDrawTest, InvisibleTypesAndUnknownValuesLeaveTheirCellsUndrawn) {
    auto m = blank();
    // All four cells fit the 32-pixel view, so a missing quad cannot come from clipping: 1 is
    // below the draw index 2, and 99 has no frame in a 4-frame sheet.
    m->loadMapFromArray({1, 2, 3, 99}, 4, 1, sheet(4, 8), 8, 8, std::nullopt, 0, 2, 1);
    show(*m);
    ASSERT_TRUE(view->headTiles());
    EXPECT_EQ(view->headTiles()->quadCount(), 2) << "only the cells of 2 and 3";
}

TEST_F(TileDrawTest, BufferWindowFollowsTheView) {
    struct Case {
        int viewTiles, mapTiles, columns;
    };
    // Columns are the tiles across the view plus one for a partly scrolled tile, limited to the
    // map: 20 + 1 = 21, while 26 + 1 is cut to 26 and to 10.
    for (Case c : {Case{26, 26, 26}, Case{20, 26, 21}, Case{26, 10, 10}}) {
        auto             wide = lang::make<ArcCamera>(0, 0, c.viewTiles * 16, 16, 2);
        ArcTilemapBuffer buffer(16, 16, c.mapTiles, 1, wide.get());
        EXPECT_EQ(buffer.columns, c.columns) << c.viewTiles << " over " << c.mapTiles;
        EXPECT_EQ(buffer.width, c.columns * 16);
        wide->destroy();
    }
}

TEST_F(TileDrawTest, WindowStaysInsideTheMapWhenScrolled) {
    std::vector<int> data(40, 1);
    auto             m = small(data, 40, 1);
    show(*m);
    ArcTilemapBuffer* buffer = ArcTilemapTestAccess::buffers(*m)[0].get();
    EXPECT_EQ(buffer->columns, 5);
    // The view now starts 40 pixels left of the map, and the first column is held at 0 instead of
    // going to -5.
    m->setPosition(40, 0);
    view->scroll->set_x(0);
    show(*m);
    EXPECT_EQ(buffer->x, 0) << "view starts at map pixel -40";
    m->setPosition(0, 0);
    view->scroll->set_x(1000);
    EXPECT_FALSE(m->isOnScreen(view.get()));
    // The view starts in column 37 (300 / 8), and 37 + 5 would run past column 40, so the window
    // is moved back to start at 35, pixel 280.
    view->scroll->set_x(300);
    show(*m);
    EXPECT_EQ(buffer->x, (40 - 5) * 8) << "the last columns, not cells past the end";
}

TEST_F(TileDrawTest, ScaleChangeResizesTheWindows) {
    auto m = small(std::vector<int>(40 * 40, 1), 40, 40);
    show(*m);
    ArcTilemapBuffer* buffer = ArcTilemapTestAccess::buffers(*m)[0].get();
    EXPECT_EQ(buffer->columns, 5);
    // No draw follows: the resize happens as the scale is set. Tiles become 16 wide, giving 32 /
    // 16 + 1 = 3 columns; a y scale of 4 makes them 32 high and gives 2 rows.
    m->scale->set(2, 1);
    EXPECT_EQ(buffer->columns, 3);
    EXPECT_EQ(buffer->rows, 5);
    m->scale->set_y(4);
    EXPECT_EQ(buffer->rows, 2);
    EXPECT_EQ(buffer->height, 2 * 8 * 4);
}

TEST_F(TileDrawTest, ScaleHackWidensEachTileByAScreenPixel) {
    auto m = small({1}, 1, 1);
    show(*m);
    ASSERT_TRUE(view->headTiles());
    // a of the quad's matrix, 1 + 1 / (8 * 2), stretches the 8-pixel tile from its top left to its top right corner.
    const auto& v = view->headTiles()->vertices;
    ASSERT_EQ(v.size(), 4u * ArcDrawQuadsItem::PLAIN_FLOATS);
    // The difference in x between the quad's first two vertices: 8.5 game pixels, which is 17
    // screen pixels at zoom 2 instead of 16.
    EXPECT_FLOAT_EQ(v[ArcDrawQuadsItem::PLAIN_FLOATS] - v[0], 8 * (1 + 1.0 / 16));
}

TEST_F(TileDrawTest, BuffersAreRebuiltForAMapOfAnotherSize) {
    auto m = small(std::vector<int>(2, 1), 2, 1);
    show(*m);
    EXPECT_EQ(ArcTilemapTestAccess::buffers(*m)[0]->columns, 2);
    m->loadMapFromArray(std::vector<int>(10, 1), 10, 1, sheet(4, 8), 8, 8);
    show(*m);
    // A buffer kept from the first map would still have 2 columns; the new one gets the full 5 of
    // the 10.
    EXPECT_EQ(ArcTilemapTestAccess::buffers(*m)[0]->columns, 5);
    EXPECT_EQ(view->headTiles()->quadCount(), 5);
}

TEST_F(TileDrawTest, NewCameraGetsABufferAtTheNextDraw) {
    // The camera list has to be in place before the draw, because the map makes its buffers from
    // the cameras it finds there.
    ArcG::cameras = lang::make<CameraFrontEnd>();
    ArcG::cameras->add(view);
    auto m = small({1}, 1, 1);
    show(*m);
    auto second = lang::make<ArcCamera>(0, 0, 32, 32, 2);
    ArcG::cameras->add(second);
    EXPECT_TRUE(ArcTilemapTestAccess::checkBufferChanges(*m));
    show(*m);
    ASSERT_EQ(ArcTilemapTestAccess::buffers(*m).size(), 2u);
    EXPECT_TRUE(ArcTilemapTestAccess::buffers(*m)[1]);
    ArcG::cameras->remove(second);
    // Destroyed while the camera list still exists. The fixture's teardown destroys this map
    // again, so a repeated destroy has to be harmless.
    m->destroy();
    ArcG::cameras = nullptr;
}

TEST_F(TileDrawTest, PixelPerfectCameraFloorsTheCornerUnlessTheMapSaysOtherwise) {
    auto m = small({1}, 1, 1);
    m->useScaleHack = false;
    m->setPosition(2.5, 0);
    view->pixelPerfectRender = true;
    show(*m);
    // 2.5 is floored to 2 because the camera asks for whole pixels and the map has not said
    // otherwise; the two map settings below bring the fraction back.
    EXPECT_DOUBLE_EQ(ArcTilemapTestAccess::helperPoint(*m).x, 2);
    m->set_pixelPerfectRender(false);
    m->pixelPerfectPosition = false;
    show(*m);
    EXPECT_DOUBLE_EQ(ArcTilemapTestAccess::helperPoint(*m).x, 2.5);
}

TEST_F(TileDrawTest, BitmapMethodPaintsTheWindowIntoTheBuffer) {
    // These flags are static and outlive the test, so the last lines set them back.
    ArcG::renderBlit = true;
    ArcG::renderTile = false;
    auto m = small({1, 0, 2, 3}, 2, 2);
    m->set_alpha(0.5);
    // The buffer belongs to the caller and not to the map, which is why the test destroys it.
    auto buffer = m->createBuffer(view.get());
    ASSERT_TRUE(buffer->pixels);
    EXPECT_EQ(buffer->pixels->get_width(), 16);
    EXPECT_TRUE(buffer->isDirty(m.get(), view.get()));
    m->drawTilemap(buffer.get(), view.get());
    // Cell (1, 0) holds 0 and stays fully transparent. The next check masks alpha out, since the
    // map's 0.5 is applied to the painted tiles.
    EXPECT_EQ(buffer->pixels->getPixel32(8, 0), 0u);
    EXPECT_EQ(buffer->pixels->getPixel32(15, 15) & 0xFFFFFF, frameColor(3) & 0xFFFFFF);
    EXPECT_NEAR(int(buffer->pixels->getPixel32(0, 8) >> 24), 0x80, 1) << "coloured after painting";
    // Drawing clears the dirty state, and moving the map by a single pixel sets it again.
    EXPECT_FALSE(buffer->isDirty(m.get(), view.get()));
    m->setPosition(1, 0);
    EXPECT_TRUE(buffer->isDirty(m.get(), view.get()));
    buffer->destroy();
    EXPECT_FALSE(buffer->pixels);
    ArcG::renderBlit = false;
    ArcG::renderTile = true;
}

TEST_F(TileDrawTest, EmptyMapDrawsNothing) {
    auto m = blank();
    // A map that was never loaded can be drawn: it queues no batch and makes no buffer.
    show(*m);
    EXPECT_FALSE(view->headTiles());
    EXPECT_TRUE(ArcTilemapTestAccess::buffers(*m).empty());
}

}  // namespace
}  // namespace arc
