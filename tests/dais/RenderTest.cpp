/*
 * Checks what the renderer puts on the screen by building a small display list on a hidden window,
 * drawing a frame and comparing pixels read back as 0xAARRGGBB. Most tests go through
 * HeadlessStage: it must exist before the scene is attached, frame() draws and reads in one step,
 * and its destructor closes the window. Changes to the display list or to bitmap pixels show up in
 * the next frame() call, so a pixel list from an earlier frame stays as it was. Probes sit just
 * inside and just outside the expected edges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HeadlessStage.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Shape.h"
#include "dais/display/Sprite.h"

using namespace dais;

namespace {

// The bitmap is transparent, so the colour must carry its own alpha: 0x00FFFFFF would show
// nothing.
std::shared_ptr<BitmapData> solid(int w, int h, uint32_t color) {
    return lang::make<BitmapData>(w, h, true, color);
}

}  // namespace

TEST(Render, StageClearsToItsBackgroundColour) {
    HeadlessStage headless(16, 8);
    headless.stage->set_color(0x336699);
    auto px = headless.frame();
    ASSERT_EQ(px.size(), 16u * 8u);
    EXPECT_EQ(px.front(), 0xFF336699u);
    EXPECT_EQ(px.back(), 0xFF336699u);
}

TEST(Render, BitmapWithTransformAlphaAndColourTransform) {
    HeadlessStage headless(32, 32);
    auto          data = solid(2, 2, 0xFFFF0000);
    data->setPixel32(1, 1, 0xFF00FF00);
    auto bitmap = lang::make<Bitmap>(data);
    bitmap->set_x(4);
    bitmap->set_y(2);
    // Texel (1, 1) then covers x 4 + 4 = 8 up to 12 and y 2 + 3 = 5 up to 8, which gives the
    // corners probed below.
    bitmap->set_scaleX(4);
    bitmap->set_scaleY(3);
    headless.stage->addChild(bitmap);

    auto faded = lang::make<Bitmap>(solid(4, 4, 0xFFFFFFFF));
    auto holder = lang::make<Sprite>();  // alpha and colour transforms multiply down the tree
    holder->set_alpha(0.5);
    holder->set_x(20);
    faded->set_alpha(0.4);  // 0.5 x 0.4 = 0.2 of white: 51
    holder->addChild(faded);
    auto tinted = lang::make<Bitmap>(solid(4, 4, 0xFFFFFFFF));
    tinted->set_y(20);
    // From white: red 255 * 0.2 = 51 = 0x33, green 255 * 0 + 102 = 0x66, blue 255 - 255 = 0.
    tinted->transform.colorTransform = ColorTransform(0.2, 0, 1, 1, 0, 102, -255, 0);
    headless.stage->addChild(holder);
    headless.stage->addChild(tinted);

    auto px = headless.frame();
    EXPECT_EQ(headless.at(px, 4, 2), 0xFFFF0000u);  // top-left texel, 4 x 3 pixels each
    EXPECT_EQ(headless.at(px, 7, 4), 0xFFFF0000u);
    EXPECT_EQ(headless.at(px, 8, 5), 0xFF00FF00u);  // bottom-right texel
    EXPECT_EQ(headless.at(px, 11, 7), 0xFF00FF00u);
    EXPECT_EQ(headless.at(px, 12, 2), 0xFF000000u);  // outside the bitmap
    EXPECT_EQ(headless.at(px, 3, 2), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 21, 1), 0xFF333333u);
    EXPECT_EQ(headless.at(px, 1, 21), 0xFF336600u);
}

TEST(Render, RotationTurnsAboutTheOrigin) {
    HeadlessStage headless(32, 32);
    auto          bitmap = lang::make<Bitmap>(solid(8, 4, 0xFFFFFFFF));
    bitmap->set_x(16);
    bitmap->set_y(16);
    // A quarter turn takes (x, y) to (-y, x): the 8 x 4 bitmap becomes x -4..0, y 0..8 before the
    // move by 16.
    bitmap->set_rotation(90);  // now covers x 12..16, y 16..24
    headless.stage->addChild(bitmap);
    auto px = headless.frame();
    EXPECT_EQ(headless.at(px, 14, 20), 0xFFFFFFFFu);
    // This would be white without the rotation, when the bitmap covers x 16..24, y 16..20.
    EXPECT_EQ(headless.at(px, 18, 18), 0xFF000000u);
}

TEST(Render, ScrollRectShiftsAndClipsAlsoWhenRotated) {
    HeadlessStage headless(32, 32);
    auto          view = lang::make<Sprite>();
    view->set_x(8);
    view->set_y(8);
    view->set_scrollRect(Rectangle(4, 4, 8, 8));  // shows content 4..12 at 8..16
    view->addChild(lang::make<Bitmap>(solid(32, 32, 0xFFFFFFFF)));
    headless.stage->addChild(view);
    auto px = headless.frame();
    EXPECT_EQ(headless.at(px, 8, 8), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 16, 8), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 7, 8), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 8, 16), 0xFF000000u);

    // Content shifted by the scroll position: the marked texel (6, 6) shows at 8 + 6 - 4.
    auto marked = solid(32, 32, 0xFFFFFFFF);
    marked->setPixel32(6, 6, 0xFFFF0000);
    // Child 0 is the Bitmap added above, which makes the cast valid. Swapping its data must show
    // in the next frame.
    std::static_pointer_cast<Bitmap>(view->getChildAt(0))->set_bitmapData(marked);
    px = headless.frame();
    EXPECT_EQ(headless.at(px, 10, 10), 0xFFFF0000u);

    // Rotated by 180 degrees about (24, 24): the clip goes through the stencil and covers 16..24.
    view->set_x(24);
    view->set_y(24);
    view->set_rotation(180);
    px = headless.frame();
    EXPECT_EQ(headless.at(px, 17, 17), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 23, 23), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 25, 20), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 15, 20), 0xFF000000u);
    // After scrolling, the marked texel spans 2..3 inside the view, and the half turn maps that to
    // 24 - 3 = 21 up to 22.
    EXPECT_EQ(headless.at(px, 21, 21), 0xFFFF0000u);  // 24 - (6 - 4) - 1
}

TEST(Render, NestedClipsIntersect) {
    HeadlessStage headless(32, 32);
    auto          outer = lang::make<Sprite>();
    outer->set_scrollRect(Rectangle(0, 0, 16, 16));
    auto inner = lang::make<Sprite>();
    inner->set_x(8);
    // In stage pixels the inner clip spans x 8..24 and the outer one 0..16, so 8..16 is left. The
    // probes at x 7 and 16 each lie in one clip but not in the other.
    inner->set_scrollRect(Rectangle(0, 0, 16, 16));
    inner->addChild(lang::make<Bitmap>(solid(32, 32, 0xFFFFFFFF)));
    outer->addChild(inner);
    headless.stage->addChild(outer);
    auto px = headless.frame();
    EXPECT_EQ(headless.at(px, 7, 4), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 8, 4), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 16, 4), 0xFF000000u);
}

TEST(Render, GraphicsDrawsInOrderWithFillsAndBlendOverride) {
    HeadlessStage headless(32, 32);
    auto          shape = lang::make<Shape>();
    Graphics&     g = *shape->get_graphics();
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 16, 16);
    // Over red this gives red 255 * 0.4 = 102 = 0x66 and blue 255 * 0.6 = 153 = 0x99; over the
    // black stage it gives 0x000099.
    g.beginFill(0x0000FF, 0.6);
    g.drawRect(8, 8, 16, 16);  // over the red where they meet
    g.endFill();
    // Holds until it is reset with nullopt: green added to 0x660099 gives 0x66FF99, where normal
    // blending would leave pure green.
    g.overrideBlendMode(BlendMode::ADD);
    g.beginFill(0x00FF00);
    g.drawRect(12, 12, 2, 2);
    g.overrideBlendMode(std::nullopt);
    auto pattern = solid(2, 2, 0xFFFFFFFF);
    pattern->setPixel32(1, 0, 0xFF000000);
    Matrix twice(2, 0, 0, 2, 0, 0);
    g.beginBitmapFill(pattern, &twice, true, false);
    // Row 24 is a whole number of 4-pixel repeats from the shape's origin, so it shows texel row
    // 0, the row with the black texel.
    g.drawRect(0, 24, 8, 4);  // repeats every 4 pixels: white, white, black, black, ...
    g.endFill();
    headless.stage->addChild(shape);
    auto px = headless.frame();
    EXPECT_EQ(headless.at(px, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(headless.at(px, 10, 10), 0xFF660099u);
    EXPECT_EQ(headless.at(px, 20, 20), 0xFF000099u);
    EXPECT_EQ(headless.at(px, 12, 12), 0xFF66FF99u);
    EXPECT_EQ(headless.at(px, 1, 24), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 2, 24), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 5, 24), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 6, 24), 0xFF000000u);
}

TEST(Render, BitmapsUploadOnlyWhenChanged) {
    HeadlessStage headless(8, 8);
    auto          data = solid(2, 2, 0xFFFFFFFF);
    headless.stage->addChild(lang::make<Bitmap>(data));
    headless.frame();
    headless.frame();
    EXPECT_EQ(data->textureUploads(), 1);
    data->setPixel32(0, 0, 0xFF0000FF);
    auto px = headless.frame();
    EXPECT_EQ(data->textureUploads(), 2);
    EXPECT_EQ(headless.at(px, 0, 0), 0xFF0000FFu);
    // While locked, writes change the pixels but not the texture; after unlock the next frame
    // picks them up.
    data->lock();
    data->setPixel32(0, 0, 0xFF00FF00);
    px = headless.frame();
    EXPECT_EQ(headless.at(px, 0, 0), 0xFF0000FFu);  // locked: the old texture is drawn
    data->unlock();
    px = headless.frame();
    EXPECT_EQ(headless.at(px, 0, 0), 0xFF00FF00u);
    data->dispose();
    px = headless.frame();  // a disposed bitmap is skipped
    EXPECT_EQ(headless.at(px, 0, 0), 0xFF000000u);
}

TEST(Render, ALargeBitmapGoesUpWhole) {
    // 200 x 200 is more than one band of rows: every band must land where it belongs.
    const int     side = 200;
    HeadlessStage headless(side, side);
    auto          data = solid(side, side, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The colour encodes the position, red for x and green for y (both below 256), so a
            // shifted row or band shows up: (10, 3) is 0xFF0A035A. Where x + y is divisible by 7
            // the pixel stays transparent and the black stage shows.
            if ((x + y) % 7 != 0) data->setPixel32(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x5A);
        }
    }
    headless.stage->addChild(lang::make<Bitmap>(data));
    auto px = headless.frame();
    int  wrong = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint32_t expected = (x + y) % 7 != 0 ? data->getPixel32(x, y) : 0xFF000000u;
            wrong += headless.at(px, x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(data->textureUploads(), 1);
}

TEST(Render, DefaultWindowIsTheGamesWindowClearedToBlack) {
    auto                   application = lang::make<keel::Application>();
    keel::WindowAttributes attributes;  // the defaults, as the program opens it
    attributes.hidden = true;
    auto stage = Lib::createWindow(*application, attributes);
    ASSERT_EQ(Lib::getStage(), stage);
    keel::Window* window = stage->get_window();
    EXPECT_EQ(window->title(), "Veltrane");
    EXPECT_EQ(window->width(), 832);
    EXPECT_EQ(window->height(), 480);
    EXPECT_FALSE(window->resizable());
    EXPECT_EQ(stage->get_stageWidth(), 832);
    EXPECT_EQ(stage->get_frameRate(), 60);
    stage->render();
    auto px = stage->readPixels(0, 0, 832, 480);
    ASSERT_EQ(px.size(), 832u * 480u);
    EXPECT_EQ(px[0], 0xFF000000u);
    // Half of 832 * 480 is the start of row 240, and 416 more is the middle of that row.
    EXPECT_EQ(px[px.size() / 2 + 416], 0xFF000000u);
    // No HeadlessStage closes the window here. The stage object outlives the window and then
    // returns null for it.
    application->closeWindow();
    EXPECT_EQ(stage->get_window(), nullptr);
}

TEST(Render, OpaqueSolidRectanglesLookTheSameWhetherClearedOrDrawn) {
    // The same rectangle once as one quad (which the renderer clears instead of drawing where it can) and once as
    // two quads meeting on a whole pixel (always drawn): every frame must match pixel for pixel.
    struct Case {
        // Position, size and colour belong to the rectangle; scale, alpha, rotation, clip and tint
        // are set on the sprite that holds it.
        const char* name;
        double      x, y, w, h, scale, alpha, rotation;
        bool        clipped, tinted;
        uint32_t    color;
    };
    // With the holder at (4, 2) the first case covers x 7..17, y 7..14. The second, scaled by 2,
    // covers x -1 * 2 + 4 = 2 up to 20 and y 0..12.
    const Case cases[] = {
        {"whole pixels", 3, 5, 10, 7, 1, 1, 0, false, false, 0xE01020},
        {"scaled to whole pixels", -1, -1, 9, 6, 2, 1, 0, false, false, 0x0A0B0C},
        {"beyond the stage", -40, -40, 100, 100, 1, 1, 0, false, false, 0xFFFFFF},
        {"fractional edges", 3.3, 5.7, 10.2, 7.4, 1, 1, 0, false, false, 0x806040},
        {"fractional edges beyond a clip", -4.5, -4.25, 40.5, 40.75, 1, 1, 0, true, false, 0x10E020},
        {"whole pixels inside a clip", 2, 1, 6, 5, 1, 1, 0, true, false, 0x2040F0},
        {"translucent parent", 3, 5, 10, 7, 1, 0.5, 0, false, false, 0xE01020},
        {"tinted parent", 3, 5, 10, 7, 1, 1, 0, false, true, 0xE01020},
        {"rotated clip", -4, -4, 40, 40, 1, 1, 30, true, false, 0xE01020},
    };
    // Builds the scene on a new stage for each call, so that neither way of drawing can inherit
    // state from the other. The window closes when the lambda returns; the pixels are returned by
    // value.
    auto render = [](const Case& c, bool split) {
        HeadlessStage headless(32, 32);
        auto          below = solid(32, 32, 0xFF3080C0);
        below->fillRect(Rectangle(0, 0, 16, 32), 0xFFC08030);
        headless.stage->addChild(lang::make<Bitmap>(below));
        auto holder = lang::make<Sprite>();
        holder->set_x(4);
        holder->set_y(2);
        holder->set_scaleX(c.scale);
        holder->set_scaleY(c.scale);
        holder->set_rotation(c.rotation);
        holder->set_alpha(c.alpha);
        if (c.tinted) holder->transform.colorTransform = ColorTransform(0.5, 1, 1, 1, 20);
        if (c.clipped) holder->set_scrollRect(Rectangle(0, 0, 12, 9));
        auto      shape = lang::make<Shape>();
        Graphics& g = *shape->get_graphics();
        g.beginFill(c.color);
        if (split) {
            // Rounding down puts the join on a whole pixel while the holder is unrotated: 3.3 +
            // 10.2 / 2 = 8.4 becomes 8, and the quads are 4.7 and 5.5 wide. A join inside a pixel
            // could leave a seam that the single quad lacks.
            double middle = std::floor(c.x + c.w / 2);
            g.drawRect(c.x, c.y, middle - c.x, c.h);
            g.drawRect(middle, c.y, c.x + c.w - middle, c.h);
        } else {
            g.drawRect(c.x, c.y, c.w, c.h);
        }
        g.endFill();
        holder->addChild(shape);
        headless.stage->addChild(holder);
        // Drawn after, outside any clip: the clear's scissor must not outlive it.
        auto above = lang::make<Bitmap>(solid(4, 4, 0xFF20F040));
        above->set_x(26);
        above->set_y(26);
        headless.stage->addChild(above);
        return headless.frame();
    };
    for (const Case& c : cases) {
        auto cleared = render(c, false), drawn = render(c, true);
        EXPECT_EQ(cleared, drawn) << c.name;
        // This is pixel (27, 27), inside the top bitmap at 26..30. It is checked by value because
        // both renderings could lose that bitmap alike and still be equal.
        EXPECT_EQ(cleared[27 * 32 + 27], 0xFF20F040u) << c.name;
    }
}

TEST(Render, APlainFillOfTheNextFrameFindsTheShaderOfTheLastWhileAStageHasDrawn) {
    // Weak pointers, so that the test itself does not keep the shaders alive, and declared outside
    // the block so that they can be checked once the stage is gone.
    std::weak_ptr<GraphicsShader> solid, bitmap;
    {
        HeadlessStage headless(8, 8);
        auto          shape = lang::make<Shape>();
        shape->get_graphics()->beginFill(0xFF0000);
        shape->get_graphics()->drawRect(0, 0, 4, 4);
        headless.stage->addChild(shape);
        headless.frame();
        solid = Graphics::solidFillShader();
        bitmap = Graphics::bitmapFillShader();
        // Drops the shape's fill, so the shape no longer accounts for the shader being alive.
        shape->get_graphics()->clear();
        EXPECT_FALSE(solid.expired()) << "the renderer holds it while no fill does";
        EXPECT_FALSE(bitmap.expired());
        EXPECT_EQ(Graphics::solidFillShader(), solid.lock()) << "the next fill gets the same shader";
    }
    EXPECT_TRUE(solid.expired()) << "let go with the stage";
    EXPECT_TRUE(bitmap.expired());
}
