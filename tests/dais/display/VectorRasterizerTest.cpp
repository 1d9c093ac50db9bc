/*
 * Records shapes in a VectorRasterizer, renders them into a small Canvas and checks chosen pixels.
 * The tests go from gradients through outlines, caps and joints to transforms, clipping, blending,
 * fill rule, hinting, bounds and refused targets. Where edges are smoothed, a test compares
 * against a tolerance or threshold; where the shape covers whole pixels, it expects the exact
 * value. Several tests render without calling endFill, so they also rely on an open fill being
 * drawn.
 */
#include "dais/display/VectorRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lang/Error.h"

namespace dais {
namespace {

/// A pixel buffer owned by the test.
struct Canvas {
    int                   width, height;
    std::vector<uint32_t> pixels;

    // The width is widened before the multiplication so that the product is not computed in int.
    // The default fill of 0 is a fully transparent canvas, which lets a test tell untouched pixels
    // by their alpha.
    Canvas(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    // Rows are stored without gaps, so the stride equals the width. The span points into the
    // vector and is valid only as long as the canvas lives.
    PixelSpan span() { return {pixels.data(), width, height, width}; }
    uint32_t  at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int       alphaAt(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
    int       countOpaque() const {
              int n = 0;
              for (uint32_t p : pixels) n += (p >> 24) == 0xFF;
        return n;
    }
};

// Extracts one byte of a pixel: shift 16 is red, 8 is green and 0 is blue.
int channelOf(uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

TEST(VectorRasterizerTest, GradientFilledRoundRectangle) {
    VectorRasterizer shape;
    GradientFill     gradient;
    gradient.colors = {0xFF0000, 0x0000FF};
    gradient.alphas = {1, 1};
    gradient.ratios = {0, 255};
    gradient.matrix.createGradientBox(40, 20);
    shape.beginGradientFill(gradient);
    shape.drawRoundRect(0, 0, 40, 20, 12);
    shape.endFill();

    Canvas canvas(40, 20);
    shape.render(canvas.span());
    // Rounded corners leave the very corner pixels empty.
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 19}, {39, 19}})
        EXPECT_EQ(canvas.alphaAt(x, y), 0) << x << "," << y;
    // Left end red, right end blue, the middle an even mix.
    uint32_t left = canvas.at(1, 10), right = canvas.at(38, 10), middle = canvas.at(20, 10);
    EXPECT_EQ(left >> 24, 0xFFu);
    // Pixel 1 has its centre at 1.5 of 40, about 4 percent along: red is still near 245 and blue
    // near 10, which the limits of 240 and 15 allow for.
    EXPECT_GT(channelOf(left, 16), 240);
    EXPECT_LT(channelOf(left, 0), 15);
    EXPECT_GT(channelOf(right, 0), 240);
    EXPECT_LT(channelOf(right, 16), 15);
    EXPECT_NEAR(channelOf(middle, 16), 127, 8);
    EXPECT_NEAR(channelOf(middle, 0), 127, 8);
}

TEST(VectorRasterizerTest, LinearRgbGradientIsBrighterInTheMiddle) {
    auto middleOf = [](InterpolationMethod method) {
        VectorRasterizer shape;
        GradientFill     gradient;
        gradient.colors = {0x000000, 0xFFFFFF};
        gradient.alphas = {1, 1};
        gradient.ratios = {0, 255};
        gradient.interpolation = method;
        gradient.matrix.createGradientBox(64, 4);
        shape.beginGradientFill(gradient);
        shape.drawRect(0, 0, 64, 4);
        Canvas canvas(64, 4);
        shape.render(canvas.span());
        // The gradient is grey, so one channel stands for the three.
        return channelOf(canvas.at(32, 2), 8);
    };
    int rgb = middleOf(InterpolationMethod::RGB), linear = middleOf(InterpolationMethod::LINEAR_RGB);
    EXPECT_NEAR(rgb, 128, 6);
    // Half the light intensity of white is about 188 in stored values.
    EXPECT_NEAR(linear, 188, 8);
}

TEST(VectorRasterizerTest, VerticalAndRadialGradients) {
    VectorRasterizer vertical;
    GradientFill     down;
    down.colors = {0x00FF00, 0xFF0000};
    down.alphas = {1, 0.5};
    down.ratios = {0, 255};
    // The quarter turn makes the gradient run from top to bottom instead of left to right.
    down.matrix.createGradientBox(10, 30, M_PI / 2);
    vertical.beginGradientFill(down);
    vertical.drawRect(0, 0, 10, 30);
    Canvas canvas(10, 30);
    vertical.render(canvas.span());
    EXPECT_GT(channelOf(canvas.at(5, 0), 8), 240);
    // The red byte exceeds the pixel's alpha of about 130, so the target holds colours that are
    // not multiplied by alpha.
    EXPECT_GT(channelOf(canvas.at(5, 29), 16), 240);
    // The centre of the last row is at 29.5 / 30, where alpha has fallen to about 0.51, or 130 of
    // 255.
    EXPECT_NEAR(canvas.alphaAt(5, 29), 130, 6);

    VectorRasterizer radial;
    GradientFill     ring;
    ring.type = GradientType::RADIAL;
    ring.colors = {0xFFFFFF, 0x000000};
    ring.alphas = {1, 1};
    ring.ratios = {0, 255};
    ring.matrix.createGradientBox(40, 40);
    radial.beginGradientFill(ring);
    radial.drawRect(0, 0, 40, 40);
    Canvas round(40, 40);
    radial.render(round.span());
    EXPECT_GT(channelOf(round.at(20, 20), 8), 240);
    EXPECT_LT(channelOf(round.at(0, 20), 8), 15);
    // This pixel is about 26 from the centre, beyond the radius of 20, and takes the last colour
    // of the gradient.
    EXPECT_LT(channelOf(round.at(1, 1), 8), 15);
}

TEST(VectorRasterizerTest, CircleOutline) {
    VectorRasterizer shape;
    shape.lineStyle(2, 0x00FF00);
    shape.drawCircle(20, 20, 10);
    Canvas canvas(40, 40);
    shape.render(canvas.span());
    EXPECT_EQ(canvas.alphaAt(20, 20), 0) << "no fill inside";
    EXPECT_EQ(canvas.alphaAt(0, 0), 0);
    for (auto [x, y] : {std::pair{30, 20}, {10, 20}, {20, 30}, {20, 10}}) {
        // The 2-pixel ring straddles the radius: the pixels just inside and outside it are painted.
        uint32_t inner = canvas.at(x + (x > 20 ? -1 : x < 20 ? 0 : 0), y + (y > 20 ? -1 : 0));
        // Pixel 29 on the right and bottom and pixel 10 on the left and top lie about 9.5 from the
        // centre, within the ring from 9 to 11, and are fully covered.
        EXPECT_EQ(inner >> 24, 0xFFu) << x << "," << y;
        EXPECT_EQ(inner & 0xFFFFFF, 0x00FF00u);
    }
}

TEST(VectorRasterizerTest, SolidFillWithOutlineOnTop) {
    VectorRasterizer shape;
    shape.lineStyle(2, 0x000000, 1, false, LineScaleMode::NORMAL, CapsStyle::ROUND, JointStyle::MITER);
    shape.beginFill(0xFF8000);
    shape.drawRect(4, 4, 12, 12);
    shape.endFill();
    Canvas canvas(20, 20);
    shape.render(canvas.span());
    EXPECT_EQ(canvas.at(10, 10), 0xFFFF8000u);
    EXPECT_EQ(canvas.at(4, 10), 0xFF000000u) << "the outline is drawn over the fill";
    // The 2-pixel outline reaches one pixel out from the edge at 4, so its outer corner is at (3,
    // 3). Only a mitre fills that pixel completely.
    EXPECT_EQ(canvas.at(3, 3), 0xFF000000u) << "mitred corner";
    EXPECT_EQ(canvas.alphaAt(1, 1), 0);
}

TEST(VectorRasterizerTest, CapsDiffer) {
    auto capsOf = [](CapsStyle caps) {
        VectorRasterizer shape;
        // The line is 6 thick and covers y = 7 to 13; square and round caps reach 3 further, to x
        // = 7.
        shape.lineStyle(6, 0xFFFFFF, 1, false, LineScaleMode::NORMAL, caps);
        shape.moveTo(10, 10);
        shape.lineTo(30, 10);
        Canvas canvas(40, 20);
        shape.render(canvas.span());
        return canvas;
    };
    Canvas none = capsOf(CapsStyle::NONE), round = capsOf(CapsStyle::ROUND), square = capsOf(CapsStyle::SQUARE);
    // Beyond the end point: nothing with NONE, a full square corner with SQUARE, a rounded end with ROUND.
    EXPECT_EQ(none.alphaAt(8, 10), 0);
    EXPECT_EQ(square.alphaAt(8, 10), 255);
    EXPECT_EQ(round.alphaAt(8, 10), 255);
    EXPECT_EQ(square.alphaAt(7, 7), 255);
    // The centre of this pixel is about 3.5 from the end point, outside the cap's radius of 3.
    EXPECT_LT(round.alphaAt(7, 7), 128);
    EXPECT_EQ(none.alphaAt(10, 10), 255);
}

TEST(VectorRasterizerTest, JointsDiffer) {
    auto cornerOf = [](JointStyle joints) {
        VectorRasterizer shape;
        // The mitre at this corner is about 1.6 times half the thickness, below the limit of 3
        // passed last, so it is not cut off. The tips come to roughly y = 3.6 for the mitre, 6 for
        // the round joint and 7.5 for the bevel.
        shape.lineStyle(8, 0xFFFFFF, 1, false, LineScaleMode::NORMAL, CapsStyle::NONE, joints, 3);
        shape.moveTo(4, 30);
        shape.lineTo(20, 10);
        shape.lineTo(36, 30);
        Canvas canvas(40, 40);
        shape.render(canvas.span());
        return canvas;
    };
    Canvas miter = cornerOf(JointStyle::MITER), round = cornerOf(JointStyle::ROUND),
           bevel = cornerOf(JointStyle::BEVEL);
    // Above the apex: the mitre reaches furthest, the round joint less, the bevel least.
    auto topmost = [](const Canvas& c) {
        for (int y = 0; y < c.height; ++y) {
            if (c.alphaAt(20, y) > 128) return y;
        }
        return c.height;
    };
    EXPECT_LT(topmost(miter), topmost(round));
    EXPECT_LT(topmost(round), topmost(bevel));
}

TEST(VectorRasterizerTest, MatrixAndColorTransformApply) {
    VectorRasterizer shape;
    shape.beginFill(0xFF0000);
    shape.drawRect(0, 0, 5, 5);
    DrawSettings settings;
    settings.matrix.scale(2, 2);
    // The order matters: scaling first puts the square at (10, 4) to (20, 14), while translating
    // first would double the offset too.
    settings.matrix.translate(10, 4);
    settings.colorTransform = ColorTransform(0, 1, 1, 0.5, 0, 0, 255, 0);
    Canvas canvas(30, 20);
    shape.render(canvas.span(), settings);
    EXPECT_EQ(canvas.alphaAt(9, 4), 0);
    EXPECT_EQ(canvas.alphaAt(20, 4), 0);
    EXPECT_EQ(canvas.alphaAt(10, 3), 0);
    EXPECT_EQ(canvas.at(10, 4), 0x800000FFu) << "red removed, blue added, alpha halved";
    EXPECT_EQ(canvas.at(19, 13), 0x800000FFu);
    EXPECT_EQ(canvas.alphaAt(19, 14), 0);
}

TEST(VectorRasterizerTest, ClipRectangleLimitsTheDraw) {
    VectorRasterizer shape;
    shape.beginFill(0xFFFFFF);
    shape.drawRect(0, 0, 20, 20);
    DrawSettings settings;
    settings.clipRect = Rectangle(5, 5, 5, 5);
    Canvas canvas(20, 20);
    shape.render(canvas.span(), settings);
    // The clip from 5 to 10 on both axes leaves 5 x 5 pixels; column and row 10 are already
    // outside.
    EXPECT_EQ(canvas.countOpaque(), 25);
    EXPECT_EQ(canvas.at(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.at(10, 10), 0u);
}

TEST(VectorRasterizerTest, FillBlendsOverExistingPixels) {
    VectorRasterizer shape;
    shape.beginFill(0x0000FF, 0.5);
    shape.drawRect(0, 0, 4, 4);
    Canvas canvas(4, 4, 0xFFFF0000);
    shape.render(canvas.span());
    // Alpha 0.5 is stored as 128, so blue contributes 128 (0x80) and the red below keeps 127
    // (0x7F), while the result stays opaque.
    EXPECT_EQ(canvas.at(1, 1), 0xFF7F0080u);
}

TEST(VectorRasterizerTest, EvenOddFillLeavesTheHoleOfNestedShapes) {
    VectorRasterizer shape;
    shape.beginFill(0xFFFFFF);
    shape.drawRect(0, 0, 20, 20);
    // Both rectangles belong to one fill. A point in the inner one is inside two outlines, an even
    // number, and so is left empty.
    shape.drawRect(5, 5, 10, 10);
    shape.endFill();
    Canvas canvas(20, 20);
    shape.render(canvas.span());
    EXPECT_EQ(canvas.alphaAt(2, 2), 255);
    EXPECT_EQ(canvas.alphaAt(10, 10), 0);
}

TEST(VectorRasterizerTest, QuadraticCurveBendsTowardItsControlPoint) {
    VectorRasterizer shape;
    // At the apex this 1-pixel line is centred on y = 10 and splits between rows 9 and 10, which
    // is why the check there asks for more than 100 and not for 255.
    shape.lineStyle(1, 0xFFFFFF);
    shape.moveTo(0, 20);
    shape.curveTo(20, 0, 40, 20);
    Canvas canvas(40, 24);
    shape.render(canvas.span());
    // The apex of the quadratic lies halfway to the control point: y = 10 at x = 20.
    EXPECT_GT(canvas.alphaAt(20, 10), 100);
    EXPECT_EQ(canvas.alphaAt(20, 5), 0);
    // Nothing may appear here either: the open curve is not closed by a line between its ends.
    EXPECT_EQ(canvas.alphaAt(20, 18), 0);
}

TEST(VectorRasterizerTest, PixelHintingMakesOnePixelLinesSolid) {
    auto lineOf = [](bool hinting) {
        VectorRasterizer shape;
        shape.lineStyle(1, 0xFFFFFF, 1, hinting, LineScaleMode::NORMAL, CapsStyle::NONE);
        shape.moveTo(0, 5);
        shape.lineTo(10, 5);
        Canvas canvas(10, 10);
        shape.render(canvas.span());
        return canvas;
    };
    Canvas plain = lineOf(false), hinted = lineOf(true);
    EXPECT_LT(plain.alphaAt(4, 5), 255) << "a line on a pixel edge covers two rows by half";
    // Hinting moves the line off the pixel edge, so it fills row 5 completely and leaves row 4
    // untouched.
    EXPECT_EQ(hinted.alphaAt(4, 5), 255);
    EXPECT_EQ(hinted.alphaAt(4, 4), 0);
}

TEST(VectorRasterizerTest, ScaleModeNoneKeepsTheThicknessInTargetPixels) {
    auto rowsOf = [](LineScaleMode mode) {
        VectorRasterizer shape;
        shape.lineStyle(2, 0xFFFFFF, 1, false, mode, CapsStyle::NONE);
        shape.moveTo(0, 5);
        shape.lineTo(10, 5);
        DrawSettings settings;
        settings.matrix.scale(2, 2);
        Canvas canvas(20, 20);
        shape.render(canvas.span(), settings);
        int rows = 0;
        // Only fully covered rows count. At scale 2 the line is centred on y = 10, covering rows 8
        // to 11 when its thickness scales and rows 9 and 10 when it does not.
        for (int y = 0; y < 20; ++y) rows += canvas.alphaAt(5, y) == 255;
        return rows;
    };
    EXPECT_EQ(rowsOf(LineScaleMode::NORMAL), 4);
    EXPECT_EQ(rowsOf(LineScaleMode::NONE), 2);
}

TEST(VectorRasterizerTest, BoundsIncludeHalfTheLine) {
    VectorRasterizer shape;
    EXPECT_TRUE(shape.bounds().isEmpty());
    shape.beginFill(0);
    shape.drawRect(2, 3, 10, 5);
    EXPECT_EQ(shape.bounds(), Rectangle(2, 3, 10, 5));
    shape.lineStyle(4);
    shape.drawCircle(0, 0, 1);
    // The circle with half its line of 4 spans -3 to 3. Joined with the rectangle, which ends at
    // (12, 8), that gives 15 x 11; the rectangle was drawn before lineStyle and does not grow.
    EXPECT_EQ(shape.bounds(), Rectangle(-3, -3, 15, 11));
    shape.clear();
    EXPECT_TRUE(shape.isEmpty());
}

TEST(VectorRasterizerTest, EmptyTargetIsRefused) {
    VectorRasterizer shape;
    shape.beginFill(0xFFFFFF);
    shape.drawRect(0, 0, 1, 1);
    std::vector<uint32_t> none;
    // Three ways to be unusable: no size at all, a valid pointer with zero height, and a real size
    // with a null pointer.
    EXPECT_THROW(shape.render(PixelSpan{none.data(), 0, 0, 0}), lang::Error);
    uint32_t pixel = 0;
    EXPECT_THROW(shape.render(PixelSpan{&pixel, 1, 0, 1}), lang::Error);
    EXPECT_THROW(shape.render(PixelSpan{nullptr, 4, 4, 4}), lang::Error);
}

}  // namespace
}  // namespace dais
