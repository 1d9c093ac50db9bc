#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "MouseKitTestAccess.h"
#include "arc/ArcG.h"
#include "arc/addons/mouse/ArcExtendedSprite.h"
#include "arc/addons/mouse/ArcMouseControl.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "e2e/RunningGame.h"

namespace mousekit {

/// The engine running a 128 x 128 game at zoom 1 in a hidden window, with the mouse plugin in the plugin list;
/// mouse input arrives as SDL events through the real loop. The plugin's shared state is put back afterwards.
class MouseKit : public e2e::RunningGame {
protected:
    void SetUp() override {
        start(128, 128, 128, 128, 1.0);
        plugin = arc::ArcG::plugins->add(lang::make<arc::ArcMouseControl>());
    }
    void TearDown() override {
        arc::ArcMouseControl::clear();
        arc::ArcMouseControlTestAccess::forgetCandidatesAndLastPosition();
        arc::ArcMouseControl::sortIndex = "y";
        arc::ArcMouseControl::sortOrder = arc::ArcMouseControl::ASCENDING;
        RunningGame::TearDown();
    }

    /// A 16 x 16 sprite at (x, y) in the current state.
    std::shared_ptr<arc::ArcExtendedSprite> sprite(double x, double y, int size = 16) {
        auto made = lang::make<arc::ArcExtendedSprite>(x, y);
        made->makeGraphic(size, size, 0xFFFFFFFF);
        arc::ArcG::get_state()->add(made);
        return made;
    }

    static void button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }
    static void press(int x, int y) { button(SDL_MOUSEBUTTONDOWN, x, y); }
    static void release(int x, int y) { button(SDL_MOUSEBUTTONUP, x, y); }
    static void move(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }
    /// A press at (x, y) and the step that weighs its candidates.
    void click(int x, int y) {
        press(x, y);
        frames(2);
    }

    std::shared_ptr<arc::ArcMouseControl> plugin;
};

/// The kit's fixture, opened and closed by a call-out row instead of by a test of its own; one still open when the
/// row ends (a failed assertion returns early) closes as it goes.
class MouseRig : public MouseKit {
public:
    ~MouseRig() override {
        if (open_) close();
    }
    void TestBody() override {}
    void open() {
        SetUp();
        open_ = true;
    }
    void close() {
        open_ = false;
        TearDown();
    }
    using MouseKit::click;
    using MouseKit::frames;
    using MouseKit::move;
    using MouseKit::plugin;
    using MouseKit::release;
    using MouseKit::sprite;
    using MouseKit::window;

private:
    bool open_ = false;
};

}  // namespace mousekit
