/*
 * Checks a quad batch from both ends: the floats that addQuad and addPlainQuad append, and the
 * pixels and shader state that render produces. The batching tests compare the vertex array
 * directly and create no stage. The rendering tests fill items, render them into the canvas of a
 * shape on a headless stage, and then look at pixels or at the shader's inputs. The draw call
 * counter is static, so tests that read it set it to 0 first.
 */
#include "arc/graphics/tile/ArcDrawQuadsItem.h"

#include "GraphicsFixture.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/graphics/tile/ArcGraphicsShader.h"
#include "dais/HeadlessStage.h"
#include "dais/ShaderFixture.h"
#include "dais/display/Graphics.h"
#include "dais/display/Shape.h"
#include "dais/geom/ColorTransform.h"
#include "keel/gl/GL.h"

using namespace arc;

using ArcDrawQuadsItemBatching = GraphicsTest;
using ArcDrawQuadsItemRendering = GraphicsTest;

namespace {

// The colour flag is set before any quad is added because it decides how many floats addQuad
// writes for a vertex; switching it halfway would mix two layouts in one array.
std::shared_ptr<ArcDrawQuadsItem> itemFor(const std::shared_ptr<ArcGraphic>& graphic, bool colored) {
    auto item = lang::make<ArcDrawQuadsItem>();
    item->graphics = graphic;
    item->colored = colored;
    return item;
}

}  // namespace

TEST_F(ArcDrawQuadsItemBatching, QuadsWriteFinalVerticesWithAlphaAndOnlyFlaggedColours) {
    auto      graphic = numbered(16, 16, "sheet");
    auto      tile = ArcTileFrames::fromGraphic(graphic, ArcPoint::get(8, 8))->frames[3];
    ArcMatrix matrix(2, 0, 0, 3, 10, 20);

    auto plain = itemFor(graphic, false);
    EXPECT_EQ(plain->type, ArcDrawItemType::TILES);
    // Both the alpha multiplier 0.5 and the red offset 10 go in, but an uncoloured item keeps just
    // the alpha: five floats a vertex, 20 for the quad.
    dais::ColorTransform half(0.5, 0.5, 0.5, 0.5, 10, 0, 0, 0);
    plain->addQuad(tile, matrix, &half);
    // The 8 x 8 tile at (8, 8) of the 16 x 16 sheet, scaled 2 x 3 and moved by (10, 20): x, y, u, v, alpha.
    EXPECT_EQ(plain->vertices, (std::vector<float>{10, 20, 0.5, 0.5, 0.5, 26, 20, 1,   0.5, 0.5,  //
                                                   26, 44, 1,   1,   0.5, 10, 44, 0.5, 1,   0.5}));
    EXPECT_EQ(plain->quadCount(), 1);
    // The inherited vertex and triangle counts stay 0 although four corners are stored, so
    // quadCount is the figure that tells whether this batch holds anything.
    EXPECT_EQ(plain->get_numVertices(), 0);
    EXPECT_EQ(plain->get_numTriangles(), 0);

    auto colored = itemFor(graphic, true);
    colored->addQuad(tile, matrix, nullptr);
    dais::ColorTransform tint(0.25, 0.5, 0.75, 0.5, 1, 2, 3, 4);
    colored->addQuad(tile, matrix, &tint);
    // An assertion that stops the test, since the loop below walks iterators over eight vertices
    // and would run past a shorter array. The + 4 there skips x, y, u and v.
    ASSERT_EQ(colored->vertices.size(), 8u * ArcDrawQuadsItem::COLORED_FLOATS);
    EXPECT_EQ(colored->quadCount(), 2);
    for (int v = 0; v < 8; ++v) {
        auto at = colored->vertices.begin() + v * ArcDrawQuadsItem::COLORED_FLOATS + 4;
        // Alpha, multipliers (the alpha multiplier travels as the alpha, not again as the fourth), offsets.
        auto expected = v < 4 ? std::vector<float>{1, 1, 1, 1, 1, 0, 0, 0, 0}
                              : std::vector<float>{0.5, 0.25, 0.5, 0.75, 1, 1, 2, 3, 4};
        EXPECT_EQ(std::vector<float>(at, at + 9), expected) << "vertex " << v;
    }

    colored->reset();
    EXPECT_TRUE(colored->vertices.empty());
    EXPECT_EQ(colored->graphics, nullptr);
    // The flag outlives reset, so a reused item keeps its vertex layout while its graphic and
    // vertices are dropped.
    EXPECT_TRUE(colored->colored);
    // No blend mode and ADD both map to 0, so this number cannot tell two quad batches with
    // different blends apart.
    EXPECT_EQ(ArcDrawBaseItem::blendToInt(std::nullopt), 0);
    EXPECT_EQ(ArcDrawBaseItem::blendToInt(dais::BlendMode::ADD), 0);
}

TEST_F(ArcDrawQuadsItemBatching, PlainQuadsWriteWhatTheirMatrixWould) {
    // The common sprite's quad skips the matrix; its vertices must be the very floats the matrix gives, mirrored or
    // not, at whole or fractional positions, on items with or without colour.
    auto graphic = numbered(24, 16, "sheet");
    auto frames = ArcTileFrames::fromGraphic(graphic, ArcPoint::get(8, 8));
    struct Case {
        double a, d, tx, ty, alpha;
        bool   colored;
    };
    for (Case c :
         {Case{1, 1, 10, 20, 1, false}, Case{-1, 1, 3.3, -7.77, 0.5, false}, Case{1, -1, 1e-3, 123456.789, 0.25, false},
          Case{-1, -1, -0.1, 0.7, 1, false}, Case{-1, 1, 33.3, 5.5, 0.75, true}}) {
        auto                 byMatrix = itemFor(graphic, c.colored), plain = itemFor(graphic, c.colored);
        // addPlainQuad takes a bare alpha, so the matrix path gets a default transform with
        // nothing but its alpha changed; in the coloured case the remaining colour floats must
        // agree too.
        dais::ColorTransform alpha;
        alpha.alphaMultiplier = c.alpha;
        // The sheet has three tiles a row, so these are the tiles at (8, 8) and (8, 0). Adding
        // both to the same pair of items also checks that the second quad is appended correctly.
        for (int f : {4, 1}) {
            byMatrix->addQuad(frames->frames[f], ArcMatrix(c.a, 0, 0, c.d, c.tx, c.ty), &alpha);
            plain->addPlainQuad(*frames->frames[f], c.a, c.d, c.tx, c.ty, c.alpha);
        }
        // The floats are compared without tolerance. Reordering the sums in addPlainQuad could
        // round differently at positions such as 3.3 or 123456.789 and fail here.
        EXPECT_EQ(plain->vertices, byMatrix->vertices) << c.a << " " << c.d << " " << c.tx << " " << c.ty;
    }
}

TEST_F(ArcDrawQuadsItemRendering, ShaderAppliesAlphaColourMultipliersAndOffsetsPremultiplied) {
    HeadlessStage headless(32, 32);
    auto          texture = lang::make<dais::BitmapData>(2, 2, true, 0u);
    texture->setPixel32(0, 0, 0xFFFF0000);
    texture->setPixel32(1, 0, 0xFF00FF00);
    texture->setPixel32(0, 1, 0xFF0000FF);
    texture->setPixel32(1, 1, 0x80FFFFFF);
    auto graphic = ArcGraphic::fromBitmapData(texture, false, "texels");
    auto texels = ArcTileFrames::fromGraphic(graphic, ArcPoint::get(1, 1));
    // The shader text is pinned character for character, so a change to either source must be made
    // in the matching constant as well.
    EXPECT_EQ(std::string(ArcGraphicsShader::FRAGMENT_SOURCE), SPRITE_FRAGMENT_SOURCE);
    EXPECT_EQ(std::string(ArcGraphicsShader::VERTEX_SOURCE), SPRITE_VERTEX_SOURCE);

    auto shape = lang::make<dais::Shape>();
    headless.stage->addChild(shape);
    dais::Graphics& canvas = *shape->get_graphics();
    // Scaling by 8 turns each one-texel tile into an 8 x 8 square, which lets the probes below
    // sample square centres such as (4, 4) and (12, 4).
    auto            at = [](double x, double y) { return ArcMatrix(8, 0, 0, 8, x, y); };

    auto colored = itemFor(graphic, true);
    colored->hasColorOffsets = true;
    // Worked through over the black stage: faded green is 0.6 * 255 = 153 (0x99); blueToRed leaves
    // blue 0.2 * 255 = 51 (0x33) and adds 51 to a red of 0; gone takes 255 off the alpha, so the
    // black shows.
    dais::ColorTransform none, faded(1, 1, 1, 0.6), blueToRed(1, 1, 0.2, 1, 51), gone(1, 1, 1, 1, 0, 0, 0, -255);
    colored->addQuad(texels->frames[0], at(0, 0), &none);
    colored->addQuad(texels->frames[1], at(8, 0), &faded);
    colored->addQuad(texels->frames[2], at(16, 0), &blueToRed);
    colored->addQuad(texels->frames[3], at(24, 0), nullptr);
    colored->addQuad(texels->frames[0], at(0, 8), &gone);
    auto                 plain = itemFor(graphic, false);
    dais::ColorTransform dim(0, 0, 0, 0.2);  // multipliers are ignored without the colour flags
    plain->addQuad(texels->frames[1], at(8, 8), &dim);
    auto empty = itemFor(graphic, false);

    ArcDrawBaseItem::set_drawCalls(0);
    colored->render(canvas, false);
    plain->render(canvas, false);
    empty->render(canvas, false);
    // Three renders count as two draw calls because the item without quads draws nothing.
    EXPECT_EQ(ArcDrawBaseItem::get_drawCalls(), 2);
    // The plain batch switched colour off.
    EXPECT_FALSE(graphic->shader->hasColorTransform->value->at(0));
    // Both batches use the graphic's shader, so its parameters now hold what the plain batch set.
    // The coloured squares probed below must still come out tinted, which means a batch may not
    // depend on the shader's values staying as it left them.
    EXPECT_TRUE(graphic->shader->hasTransform->value->at(0));

    // Errors are compared before and after the frame because the count may already be above 0.
    int  errors = keel::gl::errorCount();
    auto px = headless.frame();
    EXPECT_EQ(keel::gl::errorCount(), errors);
    struct Expected {
        int      x, y;
        uint32_t color;
    };
    for (const Expected& e :
         {Expected{4, 4, 0xFFFF0000u}, Expected{12, 4, 0xFF009900u}, Expected{20, 4, 0xFF330033u},
          Expected{28, 4, 0xFF808080u}, Expected{4, 12, 0xFF000000u}, Expected{12, 12, 0xFF003300u}}) {
        EXPECT_EQ(headless.at(px, e.x, e.y), e.color) << "at " << e.x << "," << e.y;
    }
    EXPECT_EQ(headless.at(px, 7, 4), 0xFFFF0000u);  // nearest filtering keeps texel edges sharp
    EXPECT_EQ(headless.at(px, 8, 4), 0xFF009900u);
    EXPECT_EQ(headless.stage->drawCalls(), 2);
    EXPECT_GE(ArcG::bitmap->get_maxTextureSize(), 1024);
}

TEST_F(ArcDrawQuadsItemRendering, ADestroyedGraphicIsNeverDrawn) {
    HeadlessStage headless(8, 8);
    auto          graphic = ArcGraphic::fromRectangle(2, 2, 0xFFFFFFFF);
    auto          frame = graphic->get_imageFrame()->get_frame();
    auto          item = itemFor(graphic, false);
    item->addQuad(frame, ArcMatrix(4, 0, 0, 4, 0, 0), nullptr);
    auto shape = lang::make<dais::Shape>();
    headless.stage->addChild(shape);

    // The quad is added while the graphic is alive, and the item still holds a pointer to it after
    // the removal. A null check in render would therefore not be enough. Drawn, the 2 x 2 white
    // square scaled by 4 would cover the whole stage and turn the probed pixel white.
    ArcG::bitmap->remove(graphic);
    ArcDrawBaseItem::set_drawCalls(0);
    item->render(*shape->get_graphics(), true);
    EXPECT_EQ(ArcDrawBaseItem::get_drawCalls(), 0);
    EXPECT_EQ(headless.at(headless.frame(), 1, 1), 0xFF000000u);
}

TEST_F(ArcDrawQuadsItemRendering, BatchShaderAndSmoothingOverrideTheGraphicsOwn) {
    HeadlessStage headless(8, 8);
    auto          graphic = ArcGraphic::fromRectangle(2, 2, 0xFFFFFFFF);
    auto          item = itemFor(graphic, false);
    item->shader = lang::make<ArcGraphicsShader>();
    item->addQuad(graphic->get_imageFrame()->get_frame(), ArcMatrix(1, 0, 0, 1, 0, 0), nullptr);
    auto shape = lang::make<dais::Shape>();
    headless.stage->addChild(shape);
    item->render(*shape->get_graphics(), true);
    EXPECT_EQ(item->shader->bitmap->input, graphic->get_bitmap());
    EXPECT_EQ(item->shader->bitmap->filter, dais::Context3DTextureFilter::LINEAR);
    // The graphic's own shader stays without an input, which shows that the batch shader replaced
    // it rather than being set up alongside it.
    EXPECT_FALSE(graphic->shader->bitmap->input);
}
