/*
 * Checks how a triangle batch gathers meshes and draws them. Vertices, texture coordinates,
 * colours and indices grow in parallel arrays; a mesh outside the view is dropped before it
 * reaches them, and the indices of an accepted one are shifted past the vertices already stored.
 * With no camera rectangle the culling falls back on the global game size, which the last test
 * changes and puts back.
 */
#include "arc/graphics/tile/ArcDrawTrianglesItem.h"

#include "GraphicsFixture.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Graphics.h"
#include "dais/display/Shape.h"
#include "dais/geom/ColorTransform.h"

using namespace arc;

using ArcDrawTrianglesItemTest = GraphicsTest;

namespace {

std::shared_ptr<ArcDrawTrianglesItem> trianglesFor(const std::shared_ptr<ArcGraphic>& graphic, bool colored = false) {
    auto item = lang::make<ArcDrawTrianglesItem>();
    item->graphics = graphic;
    item->colored = colored;
    return item;
}

}  // namespace

TEST_F(ArcDrawTrianglesItemTest, MeshesAreCulledStrictlyAndIndicesShifted) {
    auto    item = trianglesFor(ArcGraphic::fromRectangle(4, 4, -1));
    ArcRect camera;
    camera.set(0, 0, 100, 100);
    std::vector<double> mesh = {0, 0, 10, 0, 0, 10};
    std::vector<double> uv = {0, 0, 1, 0, 0, 1};
    item->addTriangles(mesh, {0, 1, 2}, uv, nullptr, nullptr, &camera);
    ArcPoint at;
    at.set(20, 20);
    // The mesh again counts its corners from 0, but three vertices are already stored, so its
    // indices become 3, 4 and 5.
    item->addTriangles(mesh, {0, 1, 2}, uv, nullptr, &at, &camera);
    EXPECT_EQ(item->indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(item->get_numVertices(), 6);
    EXPECT_EQ(item->vertices[6], 20);
    // The bounds are those of the latest mesh, not a union over the batch, which would start at
    // (0, 0).
    expectRect(item->bounds, 20, 20, 10, 10);

    // A box touching the camera's left edge only along it is culled.
    at.set(-10, 0);
    item->addTriangles(mesh, {0, 1, 2}, uv, nullptr, &at, &camera);
    EXPECT_EQ(item->get_numVertices(), 6);
    // Twelve coordinates are six vertices of x and y: the culled mesh, spanning x from -10 to 0,
    // moved neither position counter.
    EXPECT_EQ(item->verticesPosition, 12);
    EXPECT_EQ(item->indicesPosition, 6);
    // A single point survives only strictly inside.
    at.set(0, 0);
    item->addTriangles({0, 50}, {}, {}, nullptr, &at, &camera);
    EXPECT_EQ(item->get_numVertices(), 6);
    item->addTriangles({1, 50}, {}, {}, nullptr, &at, &camera);
    EXPECT_EQ(item->get_numVertices(), 7);

    item->reset();
    EXPECT_EQ(item->get_numVertices(), 0);
    EXPECT_EQ(item->verticesPosition, 0);
    // reset clears the counts but leaves the last mesh's box, here the point (1, 50), so the
    // bounds say nothing about an emptied batch.
    expectRect(item->bounds, 1, 50, 0, 0);
}

TEST_F(ArcDrawTrianglesItemTest, FramesBecomeTwoTrianglesWithTextureCoordinatesAndColours) {
    auto                 graphic = numbered(32, 8, "sheet");
    auto                 frame = ArcImageFrame::fromGraphic(graphic, ArcRect::get(0, 0, 16, 8))->get_frame();
    auto                 item = trianglesFor(graphic, true);
    // Green becomes 0.5 * 255 = 127.5, rounded up to 0x80. The colour is stored once per vertex as
    // packed alpha, red, green and blue.
    dais::ColorTransform tint(1, 0.5, 0, 1);
    item->addQuad(frame, ArcMatrix(), &tint);
    EXPECT_EQ(item->vertices, (std::vector<double>{0, 0, 16, 0, 16, 8, 0, 8}));
    EXPECT_EQ(item->uvtData, (std::vector<double>{0, 0, 0.5, 0, 0.5, 1, 0, 1}));
    EXPECT_EQ(item->indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(item->colors, std::vector<int>(4, static_cast<int>(0xFFFF8000u)));
    // Out-of-range multipliers are clamped before packing: red 2 gives 0xFF and green -1 gives 0.
    // Without that, a channel would spill into its neighbours.
    dais::ColorTransform out(2, -1, 1, 1);
    item->addQuad(frame, ArcMatrix(), &out);
    EXPECT_EQ(item->colors[4], static_cast<int>(0xFFFF00FFu));
    EXPECT_EQ(item->indices[6], 4);
    EXPECT_EQ(item->get_numTriangles(), 4);
}

TEST_F(ArcDrawTrianglesItemTest, RendersWholeTrianglesOnly) {
    HeadlessStage headless(16, 16);
    auto          graphic = ArcGraphic::fromRectangle(2, 2, 0xFFFFFFFF);
    auto          shape = lang::make<dais::Shape>();
    headless.stage->addChild(shape);
    auto empty = trianglesFor(graphic);
    // Two indices make no whole triangle, so render returns without counting a draw call.
    empty->indices = {0, 1};
    ArcDrawBaseItem::set_drawCalls(0);
    empty->render(*shape->get_graphics(), false);
    EXPECT_EQ(ArcDrawBaseItem::get_drawCalls(), 0);

    // Without a camera rectangle the game's size is the view: nothing at 0 x 0, everything at 16 x 16.
    auto item = trianglesFor(graphic);
    item->addTriangles({0, 0, 16, 0, 16, 16, 0, 16}, {0, 1, 2, 2, 3}, {0, 0, 1, 0, 1, 1, 0, 1});
    EXPECT_EQ(item->get_numVertices(), 0);
    ArcG::width = 16;
    ArcG::height = 16;
    // Five indices hold one whole triangle, 5 / 3 = 1. It covers the upper right half, where (12,
    // 2) lies; (2, 12) belongs to the half whose third index is absent.
    item->addTriangles({0, 0, 16, 0, 16, 16, 0, 16}, {0, 1, 2, 2, 3}, {0, 0, 1, 0, 1, 1, 0, 1});
    EXPECT_EQ(item->get_numTriangles(), 1);
    item->render(*shape->get_graphics(), false);
    EXPECT_EQ(ArcDrawBaseItem::get_drawCalls(), 1);
    auto px = headless.frame();
    EXPECT_EQ(headless.at(px, 12, 2), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 2, 12), 0xFF000000u);  // the partial second triangle is left out
    // The size is global and the first half of this test relies on 0 x 0, so it is put back for
    // whatever runs next.
    ArcG::width = ArcG::height = 0;
}
