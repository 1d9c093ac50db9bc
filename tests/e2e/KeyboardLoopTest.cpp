/*
 * Drives an `ArcKeyboard` from SDL key events with just an application and a hidden window,
 * without the game around it. The tests push events into SDL's queue; `runFrames` delivers them
 * and then fires "enterFrame", where the fixture updates the keyboard and notes the state of the
 * `watched` key. The last test leaves the loop aside and hands key and character codes straight to
 * `resolveKeyCode`.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/input/keyboard/ArcKeyboard.h"
#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "keel/Application.h"
#include "keel/KeyMap.h"
#include "keel/WindowAttributes.h"
#include "lang/Object.h"

namespace {

using arc::ArcKey;
using arc::ArcKeyboard;

/// A hidden window whose frames step the keyboard as the game loop does (inputs first, then the game reads them)
/// and note what the game would see of one key in each step.
struct KeyboardLoop : testing::Test {
    std::shared_ptr<keel::Application> app = lang::make<keel::Application>();
    std::shared_ptr<dais::Stage>       stage;
    std::shared_ptr<ArcKeyboard>       keys;
    std::vector<std::string>           seen;
    // Read afresh in each step, so a test may choose another key before it runs its frames.
    int                                watched = ArcKey::SPACE;

    void SetUp() override {
        keel::WindowAttributes attributes;
        attributes.width = 32;
        attributes.height = 32;
        attributes.hidden = true;
        stage = dais::Lib::createWindow(*app, attributes);
        // Made after the window, because the stage that the keyboard works with is created along
        // with it.
        keys = lang::make<ArcKeyboard>();  // the application's stage
        stage->addEventListener("enterFrame", dais::EventListener(lang::detached([this](dais::Event&) {
                                    // The update has to come before the checks and run once per
                                    // frame: it moves a key on from just pressed to pressed and
                                    // from just released to released.
                                    keys->update();
                                    std::string step;
                                    if (keys->justPressed->check(watched)) step += "justPressed ";
                                    if (keys->pressed->check(watched)) step += "pressed ";
                                    if (keys->justReleased->check(watched)) step += "justReleased ";
                                    // Each state is added with a space behind it, and the last
                                    // space is cut off: "justPressed pressed " becomes
                                    // "justPressed pressed". The empty case is handled apart,
                                    // since there is no space to cut.
                                    seen.push_back(step.empty() ? "released" : step.substr(0, step.size() - 1));
                                })));
    }
    void TearDown() override {
        // The keyboard goes first, while the window and stage it was made for are still there.
        keys->destroy();
        app->closeWindow();
    }

    static void push(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        // `SDL_PushEvent` returns 1 if the event was queued, 0 if it was filtered out and a
        // negative number on failure. A failure here ends this helper, not the test that called
        // it.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_F(KeyboardLoop, PressHoldAndReleaseAreSeenInTheirSteps) {
    app->runFrames(1);
    push(true, SDLK_SPACE, SDL_SCANCODE_SPACE);
    app->runFrames(3);
    push(false, SDLK_SPACE, SDL_SCANCODE_SPACE);
    app->runFrames(2);
    // One step before the press, three with the key down and two after the release give six
    // entries; "justPressed" and "pressed" hold together in the first step of a press.
    EXPECT_EQ(seen, (std::vector<std::string>{"released", "justPressed pressed", "pressed", "pressed", "justReleased",
                                              "released"}));
}

TEST_F(KeyboardLoop, PressAndReleaseWithinOneFrameShowOnlyTheRelease) {
    push(true, SDLK_SPACE, SDL_SCANCODE_SPACE);
    push(false, SDLK_SPACE, SDL_SCANCODE_SPACE);
    app->runFrames(2);
    // Both events are handled before the frame's update, so the release overwrites the press and
    // no step sees "justPressed".
    EXPECT_EQ(seen, (std::vector<std::string>{"justReleased", "released"}));
}

TEST_F(KeyboardLoop, LettersHeldWithModifiersStayLetters) {
    watched = ArcKey::P;  // P without a character would be F1 to the correction table
    push(true, SDLK_p, SDL_SCANCODE_P, KMOD_LCTRL);
    app->runFrames(1);
    // Control is already up when P is released, so the release arrives with other modifiers than
    // the press and must still find the same key.
    push(false, SDLK_p, SDL_SCANCODE_P, KMOD_NONE);
    app->runFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"justPressed pressed", "justReleased"}));
    EXPECT_FALSE(keys->justReleased->get_F1());
}

TEST_F(KeyboardLoop, EveryPlatformKeyPassesTheCorrectionUnchanged) {
    // Whatever the platform sends already is the engine's code: no pair it makes may be remapped.
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        // Scancodes without a key give `SDLK_UNKNOWN` and are checked like the rest.
        SDL_Keycode sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
        int         code = keel::KeyMap::keyCode(sym, scancode);
        // Shift and Caps Lock change the character but not the key, so each code is tried with
        // both characters.
        for (bool upper : {false, true}) {
            dais::KeyboardEvent event("keyDown", true, true, keel::KeyMap::charCode(sym, upper), code);
            EXPECT_EQ(keys->resolveKeyCode(event), code) << "scancode " << scancode << " upper " << upper;
        }
    }
    for (int letter = 0; letter < 26; ++letter) {  // a Cyrillic layout's letters
        // These keycodes are not Latin letters, so the key code has to come from the scancode. For
        // letter 15 the keycode is 0x43F at the place of P, and the result must be 65 + 15 = 80,
        // the code of P.
        SDL_Keycode         sym = 0x430 + letter;
        int                 code = keel::KeyMap::keyCode(sym, SDL_SCANCODE_A + letter);
        dais::KeyboardEvent event("keyDown", true, true, keel::KeyMap::charCode(sym, false), code);
        EXPECT_EQ(keys->resolveKeyCode(event), 65 + letter);
    }
}

}  // namespace
