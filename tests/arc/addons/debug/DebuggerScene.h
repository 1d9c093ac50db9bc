#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "arc/ArcG.h"
#include "arc/addons/debug/ArcDebugger.h"
#include "arc/addons/debug/Tooltip.h"
#include "arc/addons/debug/TooltipOverlay.h"
#include "arc/addons/debug/TooltipTestAccess.h"
#include "arc/system/frontEnds/DebuggerFrontEnd.h"
#include "dais/display/Stage.h"
#include "dais/text/EmbeddedFonts.h"
#include "e2e/RunningGame.h"
#include "support/TempStorage.h"

namespace debugtest {

/// The engine running a 416 x 240 game at zoom 2 in a hidden 832 x 480 window, with the debugger shown and an
/// `ArcDebugger` root on top of the stage holding the tooltips. Input arrives as SDL events through the window's
/// event loop; positions are window pixels. The engine save goes to a temporary folder.
class DebuggerScene : public e2e::RunningGame {
protected:
    void SetUp() override {
        ASSERT_EQ(dais::EmbeddedFonts::registerAll(), 3) << "as the program does at start";
        start(832, 480, 416, 240, 2.0);
        frames(1);
        root = lang::make<arc::ArcDebugger>();
        window->stage->addChild(root);
        arc::Tooltip::init(root);
        arc::ArcG::debugger->set_visible(true);
    }
    void TearDown() override {
        arc::ArcG::debugger->set_visible(false);
        for (const auto& tooltip : arc::Tooltip::tooltips()) {
            if (auto live = tooltip.lock()) live->destroy();
        }
        arc::TooltipTestAccess::forgetAll();
        arc::Tooltip::init(nullptr);
        window->stage->removeChild(root);
        root = nullptr;
        e2e::RunningGame::TearDown();
    }

    void moveTo(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        push(event);
        frames(1);
    }
    /// The left button at (x, y), after the pointer's move there (as a mouse reports it), without a frame: several
    /// events can meet in one frame.
    static void button(bool down, int x, int y) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = x;
        motion.motion.y = y;
        push(motion);
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }
    void press(int x, int y) {
        button(true, x, y);
        frames(1);
    }
    void release(int x, int y) {
        button(false, x, y);
        frames(1);
    }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    static void key(bool down, SDL_Keycode code) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        push(event);
    }

    TempStorage                       storage;
    std::shared_ptr<arc::ArcDebugger> root;
};

}  // namespace debugtest
