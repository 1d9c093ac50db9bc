/*
 * Checks two things a Window keeps for its program: its own size across full screen, and its icon.
 * Size changes are asked for, then pumped, and then read both from the window and from a handler
 * that records each report. The icon tests need no events, because setIcon answers at once whether
 * it took the image.
 */
#include "keel/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "keel/Application.h"
#include "keel/WindowHandler.h"
#include "keel/WindowManagerProbe.h"
#include "lang/Object.h"

using namespace keel;

namespace {

/// Keeps every size the window reports.
struct SizeRecorder : WindowHandler {
    std::vector<std::pair<int, int>> sizes;

    void onFrame() override {}
    void onKey(const KeyInput&) override {}
    void onText(const std::string&) override {}
    void onMouse(const MouseInput&) override {}
    void onFocus(bool) override {}
    void onResize(int width, int height) override { sizes.emplace_back(width, height); }
    void onWindowClosed() override {}
};

}  // namespace

// The offscreen driver has no window manager, as a bare X server has none: full screen is the program's own job.
TEST(Window, FullScreenWithoutAWindowManagerCoversTheScreenAndOffRestoresTheWindow) {
    auto             app = lang::make<Application>();
    // Only visibility is set, so the window has its default size of 832 x 480, which the later
    // comparisons rely on.
    WindowAttributes attributes;
    attributes.hidden = true;
    Window* window = app->createWindow(attributes);
    ASSERT_FALSE(WindowManagerProbe::placesWindows(SDL_GL_GetCurrentWindow()));
    auto recorder = std::make_shared<SizeRecorder>();
    window->setHandler(recorder);
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    // On a screen of just that size the test could not tell full screen from the normal window.
    ASSERT_NE(std::make_pair(screen.w, screen.h), std::make_pair(832, 480));

    window->setFullscreen(true);
    app->pumpEvents();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(std::make_pair(window->width(), window->height()), std::make_pair(screen.w, screen.h));
    ASSERT_FALSE(recorder->sizes.empty());
    EXPECT_EQ(recorder->sizes.back(), std::make_pair(screen.w, screen.h));

    window->setFullscreen(false);
    app->pumpEvents();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(std::make_pair(window->width(), window->height()), std::make_pair(832, 480));
    EXPECT_EQ(recorder->sizes.back(), std::make_pair(832, 480)) << "the handler hears of the window's own size";

    // The second request comes while the window already fills the screen. If it saved the current
    // size as the one to restore, switching off would leave the window at the size of the screen.
    window->setFullscreen(true);
    window->setFullscreen(true);
    app->pumpEvents();
    window->setFullscreen(false);
    app->pumpEvents();
    EXPECT_EQ(std::make_pair(window->width(), window->height()), std::make_pair(832, 480)) << "asked twice";
}

TEST(Window, TakesAnIconWhosePixelsFillItsSizeAndKeepsTheLastOneOtherwise) {
    auto             app = lang::make<Application>();
    WindowAttributes attributes;
    attributes.hidden = true;
    Window* window = app->createWindow(attributes);
    EXPECT_EQ(window->icon().width, 0) << "none before one is given";
    // Two pixels for a size of 2 x 1, so the count matches width times height.
    const Window::Icon kept{2, 1, {0xFF102030, 0x80405060}};
    ASSERT_TRUE(window->setIcon(kept));
    // Counting pixels alone is not enough: 0 x 0 matches an empty list and -1 x -1 matches one
    // pixel, so the sides must be positive as well.
    const struct {
        const char*  what;
        Window::Icon icon;
    } refused[] = {
        {"a pixel short", {2, 2, {0xFF000000, 0xFF000000, 0xFF000000}}},
        {"a pixel over", {1, 1, {0xFF000000, 0xFF000000}}},
        {"no size", {0, 0, {}}},
        {"a negative side", {-1, -1, {0xFF000000}}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(window->setIcon(c.icon));
        // Checked after each refusal, so a rejected icon may not replace even a part of the one
        // kept.
        EXPECT_EQ(window->icon().width, kept.width);
        EXPECT_EQ(window->icon().height, kept.height);
        EXPECT_EQ(window->icon().pixels, kept.pixels);
    }
}
