/*
 * Renders a debugger window and the tools over twelve moving sprites, then checks the colours of a
 * few pixels in one captured frame. The sample points are window pixels and follow from the
 * position and size given to the Watch window, so they must move with it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/Window.h"
#include "arc/addons/debug/interaction/OverlayScene.h"
#include "support/PngFile.h"

namespace {

using namespace arc;

/// The debugger's windows over a running scene of moving sprites, as the window shows it (written out as
/// "debugger-windows.png" when VELTRANE_RENDER_DIR names a folder).
struct DebuggerPicture : debugtest::OverlayScene {};

TEST_F(DebuggerPicture, WindowsShowOverTheGame) {
    for (int i = 0; i < 12; ++i) {
        auto moving = sprite(20 + i * 30, 40 + (i % 4) * 40, 16);
        moving->velocity->set(20, i % 2 ? 10 : -10);
        state().add(moving);
    }
    auto watch = lang::make<Window>("Watch", lang::make<GraphicWatch>(0, 0), 220, 120, true, std::nullopt, true);
    // At 220 x 120 the window spans x 500 to 720 and y 40 to 160, which puts the sample at y 161
    // just below its bottom edge.
    watch->reposition(500, 40);
    root->addChild(watch);
    auto [x, y] = buttonAt(1);
    moveTo(x, y);  // the mover's tooltip
    frames(10);
    auto pixels = window->frame();
    ::test::saveRender("debugger-windows", 832, 480, pixels);
    auto at = [&](int px, int py) { return window->at(pixels, px, py); };
    auto brightness = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
    EXPECT_LT(brightness(at(680, 47)), 3 * 0x30) << "the dark header";
    const uint32_t body = at(560, 120);
    // Grey 0x5F at opacity 0xDD over black gives 95 * 221 / 255 = 82, so red may lie between 70
    // and 94. This holds only while no sprite is behind the point.
    EXPECT_NEAR(int((body >> 16) & 0xFF), 0x5F * 0xDD / 0xFF, 12) << "the grey body over a black game";
    EXPECT_EQ(brightness(at(560, 161)), 0) << "the shadow line";
    EXPECT_LT(brightness(at(20, 105)), 3 * 0x30) << "the Tools window's header";
}

}  // namespace
