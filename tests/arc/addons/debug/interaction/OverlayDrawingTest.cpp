/*
 * Checks what the overlay paints by reading single pixels back from an offscreen buffer. Each test
 * sets up a selection or a drag through the fixture, then calls `drawBlit`, which has the overlay
 * draw onto plain black. Colours are tested against thresholds and lines are mostly searched for
 * within one pixel, so blending and rounding at half positions do not decide the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "OverlayScene.h"
#include "arc/ArcCamera.h"
#include "arc/addons/debug/interaction/tools/Pointer.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "support/PngFile.h"

namespace {

using namespace arc;

/// The overlay's drawing after a frame in the blit render mode, read back from the default camera's buffer. The
/// scene is set up with frames in the window's own (tile) mode; the blit camera then takes the default camera's
/// place only while the overlay draws.
struct OverlayDrawing : debugtest::OverlayScene {
    // Runs no frame, so the overlay is drawn in the state the test left it in. The game camera and
    // render mode are put back before returning, which lets a test carry on with events and draw
    // again.
    std::shared_ptr<dais::BitmapData> drawBlit() {
        ArcG::renderBlit = true;
        // At zoom 1 a buffer pixel is one world pixel, so tests can probe at world positions.
        auto blitCamera = lang::make<ArcCamera>(0, 0, 416, 240, 1);
        auto gameCamera = ArcG::camera;
        ArcG::camera = blitCamera;
        // Opaque black lets tests prove that a pixel was left untouched by comparing it with
        // 0xFF000000.
        blitCamera->buffer->fillRect(blitCamera->buffer->get_rect(), 0xFF000000);
        overlay->postDraw();
        ArcG::camera = gameCamera;
        ArcG::renderBlit = false;
        // Takes its own reference before the camera is destroyed, so the pixels outlive it.
        auto buffer = blitCamera->buffer;
        blitCamera->destroy();
        return buffer;
    }
    /// Whether some pixel within one pixel of (x, y) passes `test`.
    static bool near(const dais::BitmapData& buffer, int x, int y, const std::function<bool(uint32_t)>& test) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (test(buffer.getPixel32(x + dx, y + dy))) return true;
            }
        }
        return false;
    }
    static int red(uint32_t p) { return (p >> 16) & 0xFF; }
    static int green(uint32_t p) { return (p >> 8) & 0xFF; }
    static int blue(uint32_t p) { return p & 0xFF; }
};

TEST_F(OverlayDrawing, SelectedSpritesAreOutlinedInRed) {
    // Covers 150 to 170 on both axes: the probes sit at the middle of three edges, at the centre
    // (160, 160) and 10 pixels outside at x = 140.
    auto a = sprite(150, 150);
    state().add(a);
    overlay->selectedItems->add(a);
    auto buffer = drawBlit();
    auto isRed = [](uint32_t p) { return red(p) > 90 && green(p) < 20 && blue(p) < 20; };
    EXPECT_TRUE(near(*buffer, 150, 160, isRed)) << "left edge";
    EXPECT_TRUE(near(*buffer, 170, 160, isRed)) << "right edge";
    EXPECT_TRUE(near(*buffer, 160, 170, isRed)) << "bottom edge";
    EXPECT_EQ(buffer->getPixel32(160, 160), 0xFF000000u) << "no fill";
    EXPECT_EQ(buffer->getPixel32(140, 160), 0xFF000000u);
}

TEST_F(OverlayDrawing, TheSelectionBoxIsDrawnWhileDragging) {
    chooseTool(0);
    moveTo(100, 300);
    press(100, 300);
    moveTo(160, 340);  // world (55.5, 155.5) to (85.5, 175.5)
    auto buffer = drawBlit();
    auto isDarkRed = [](uint32_t p) { return red(p) > 50 && red(p) <= 0xBB && green(p) < 20; };
    // Left, right and top edge at their middles; (70, 165) below is the inside of the box, which
    // stays unfilled.
    EXPECT_TRUE(near(*buffer, 55, 165, isDarkRed));
    EXPECT_TRUE(near(*buffer, 85, 165, isDarkRed));
    EXPECT_TRUE(near(*buffer, 70, 155, isDarkRed));
    EXPECT_EQ(buffer->getPixel32(70, 165), 0xFF000000u);
    release(160, 340);
    auto after = drawBlit();
    EXPECT_FALSE(near(*after, 55, 165, isDarkRed)) << "gone with the release";
}

TEST_F(OverlayDrawing, TheTransformToolDrawsItsOutlineAndMarkersInsteadOfTheSelectionBoxes) {
    auto target = sprite(100, 100);
    state().add(target);
    overlay->selectedItems->add(target);
    chooseTool(3);
    auto buffer = drawBlit();
    ::test::saveRender("debugger-transform-markers", 416, 240, [&] {
        // Row by row from the top left, 416 x 240 values to match the size passed to `saveRender`.
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 416; ++x) pixels.push_back(buffer->getPixel32(x, y));
        }
        return pixels;
    }());
    auto isMagenta = [](uint32_t p) { return red(p) > 200 && blue(p) > 200 && green(p) < 30; };
    // The sprite covers 100 to 120, and the markers stand 5 pixels outside each corner, hence 95
    // and 125.
    for (auto [x, y] : {std::pair{95, 95}, std::pair{125, 95}, std::pair{125, 125}, std::pair{95, 125}}) {
        EXPECT_TRUE(isMagenta(buffer->getPixel32(x, y))) << "marker at " << x << "," << y;
    }
    auto isMagentaLine = [](uint32_t p) { return red(p) > 80 && blue(p) > 80 && green(p) < 20; };
    EXPECT_TRUE(near(*buffer, 110, 95, isMagentaLine)) << "the outline between the markers";
    EXPECT_TRUE(near(*buffer, 95, 110, isMagentaLine));
    // x = 100 is the sprite's own left edge, where the red outline would run. The search reaches
    // only 99 to 101, so the magenta line at 95 cannot interfere.
    EXPECT_FALSE(near(*buffer, 100, 110, [](uint32_t p) { return red(p) > 90 && blue(p) < 20; }))
        << "the overlay's own red outline is off";
}

}  // namespace
