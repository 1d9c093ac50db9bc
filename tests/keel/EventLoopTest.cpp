/*
 * Runs an Application with a hidden window against a clock that moves only by hand or by the loop
 * itself, and compares what a WindowHandler receives with exact expected values. Frames come from
 * exec(), which waits on the clock and ends with quit() or an exception, or from runFrames(),
 * which leaves the clock alone. Key and focus events go straight into Window::handleEvent, while
 * text takes the longer way through SDL's queue and the pump inside runFrames. The KeyMap tests
 * need no window and check the translation from SDL keys to key codes and characters directly.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "keel/Application.h"
#include "keel/Clock.h"
#include "keel/KeyMap.h"
#include "keel/WindowHandler.h"
#include "lang/Error.h"
#include "lang/Object.h"

using namespace keel;

namespace {

/// Counts what the window hands over and reads the clock at every frame.
struct Recorder : WindowHandler {
    // The clock reading in milliseconds at the start of each frame; its length also serves as the
    // frame count for the tests that quit or throw after so many frames.
    std::vector<uint64_t>    frameTimes;
    std::vector<KeyInput>    keys;
    std::vector<bool>        focus;
    std::vector<std::string> texts;
    // Left null, the recorder never ends the loop. It is a plain pointer, so the application must
    // outlive the frames.
    Application*             quitAfter = nullptr;
    size_t                   limit = 0;

    void onFrame() override {
        frameTimes.push_back(Clock::current().now());
        // The frame is recorded before the comparison, so a limit of 300 quits during frame 300,
        // not after it. Testing for equality calls quit only once, and its 7 must come back as the
        // result of exec().
        if (quitAfter && frameTimes.size() == limit) quitAfter->quit(7);
    }
    void onKey(const KeyInput& key) override { keys.push_back(key); }
    void onText(const std::string& text) override { texts.push_back(text); }
    void onMouse(const MouseInput&) override {}
    void onFocus(bool gained) override { focus.push_back(gained); }
    void onResize(int, int) override {}
    void onWindowClosed() override {}
};

// Puts a manual clock starting at 1000 ms in place for one test. The destructor takes it out again
// even when an ASSERT leaves the test early or an exception passes through, so the next test does
// not inherit it. Declare it before the application: locals are destroyed in reverse order, so the
// application then goes while the clock is still installed.
struct ClockGuard {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    ClockGuard() { Clock::install(clock); }
    ~ClockGuard() { Clock::install(nullptr); }
};

// The size hardly matters to these tests; the frame rate is what they vary.
WindowAttributes hiddenWindow(int frameRate) {
    WindowAttributes a;
    a.width = 16;
    a.height = 16;
    a.hidden = true;
    a.frameRate = frameRate;
    return a;
}

}  // namespace

// The period of 1000 / 60 ms is no whole number, while the clock counts whole milliseconds. Adding
// a rounded 17 each time would reach 299 * 17 = 5083 ms, and 16 would reach 4784; the exact sum is
// 4983.33, so the last frame belongs at 4984 after the start.
TEST(EventLoop, RunsFramesAtTheFrameRateOnTheTestClock) {
    ClockGuard guard;
    auto       app = lang::make<Application>();
    Window*    window = app->createWindow(hiddenWindow(60));
    auto       recorder = std::make_shared<Recorder>();
    recorder->quitAfter = app.get();
    recorder->limit = 300;
    window->setHandler(recorder);

    EXPECT_EQ(app->exec(), 7);
    ASSERT_EQ(recorder->frameTimes.size(), 300u);
    EXPECT_EQ(recorder->frameTimes.front(), 1000u);
    // 299 intervals of 16.67 ms: the frames keep the average, never drift a whole frame.
    EXPECT_EQ(recorder->frameTimes.back(), 1000u + 4984u);
    // The rounding may show only as a gap of 16 or 17 ms. Together with the fixed end time this
    // rules out a loop that bunches frames and makes up for it later.
    for (size_t i = 1; i < recorder->frameTimes.size(); ++i) {
        uint64_t gap = recorder->frameTimes[i] - recorder->frameTimes[i - 1];
        EXPECT_TRUE(gap == 16 || gap == 17) << "frame " << i << " came after " << gap << " ms";
    }
    EXPECT_EQ(app->frameCount(), 300u);
}

// At 10 frames per second the first two frames run at 1000 and 1100. The second one then takes a
// second, up to 2100, and the deadlines missed since 1200 give a single frame at once instead of a
// burst. The rhythm goes on from there with 2200 and 2300, and the new rate of one per second
// gives 3300 and 4300.
TEST(EventLoop, FrameRateChangesTakeEffectAndLateFramesDoNotPileUp) {
    ClockGuard guard;
    auto       app = lang::make<Application>();
    Window*    window = app->createWindow(hiddenWindow(10));
    auto       recorder = std::make_shared<Recorder>();
    window->setHandler(recorder);
    struct Slow : WindowHandler {
        std::shared_ptr<Recorder>    inner;
        std::shared_ptr<ManualClock> clock;
        Application*                 app;
        Window*                      window;
        void                         onFrame() override {
            // The inner recorder notes the time before the clock is advanced, so the slow second
            // frame is still listed at 1100 and the delay shows in the third.
            inner->onFrame();
            size_t n = inner->frameTimes.size();
            if (n == 2) clock->advance(1000);     // one frame takes a second
            if (n == 5) window->setFrameRate(0);  // below 1 counts as 1
            if (n == 7) app->quit();
        }
        // The text callback is not overridden here, so WindowHandler has to supply a body for it.
        void onKey(const KeyInput&) override {}
        void onMouse(const MouseInput&) override {}
        void onFocus(bool) override {}
        void onResize(int, int) override {}
        void onWindowClosed() override {}
    };
    auto slow = std::make_shared<Slow>();
    slow->inner = recorder;
    slow->clock = guard.clock;
    slow->app = app.get();
    slow->window = window;
    // This replaces the recorder as the window's handler; from now on it hears of frames only
    // through the wrapper.
    window->setHandler(slow);
    EXPECT_EQ(app->exec(), 0);
    std::vector<uint64_t> expected{1000, 1100, 2100, 2200, 2300, 3300, 4300};
    EXPECT_EQ(recorder->frameTimes, expected);
}

// Stepping must neither wait for the frame rate nor move time: 25 frames at 60 per second would
// take over 400 ms, yet the clock still reads 1000.
TEST(EventLoop, RunFramesStepsWithoutTheClock) {
    ClockGuard guard;
    auto       app = lang::make<Application>();
    Window*    window = app->createWindow(hiddenWindow(60));
    auto       recorder = std::make_shared<Recorder>();
    window->setHandler(recorder);
    app->runFrames(25);
    EXPECT_EQ(recorder->frameTimes.size(), 25u);
    EXPECT_EQ(guard.clock->now(), 1000u);
}

// The loop's running flag has to be reset on the way out of an exception too, not just after
// quit(). Otherwise an application whose frame failed would go on reporting that it runs.
TEST(EventLoop, AFailureThrownOutOfAFrameLeavesTheLoopNotRunning) {
    ClockGuard guard;
    auto       app = lang::make<Application>();
    Window*    window = app->createWindow(hiddenWindow(60));
    struct Failing : Recorder {
        Application*      app = nullptr;
        std::vector<bool> running;
        void              onFrame() override {
            Recorder::onFrame();
            // Noted before the throw, so the failing third frame adds its own entry and three are
            // expected.
            running.push_back(app->isRunning());
            if (frameTimes.size() == 3) throw lang::Error("a frame failed");
        }
    };
    auto failing = std::make_shared<Failing>();
    failing->app = app.get();
    window->setHandler(failing);
    EXPECT_FALSE(app->isRunning());
    EXPECT_THROW(app->exec(), lang::Error);
    EXPECT_EQ(failing->running, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(app->isRunning()) << "the failure ended the loop";
}

TEST(EventLoop, ControllersAreFollowedFromTheFirstFrameOnNotBeforeIt) {
    // SDL's subsystems are started per process, not per application, so once an earlier test has
    // run a frame the state before the first frame can no longer be seen.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "an earlier test in this process started them";
    auto    app = lang::make<Application>();
    Window* window = app->createWindow(hiddenWindow(60));
    window->setHandler(std::make_shared<Recorder>());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the search held the first frame back";
    app->runFrames(1);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST(EventLoop, KeyEventsCarryPlatformCodesAndTheSameCharOnRelease) {
    auto    app = lang::make<Application>();
    Window* window = app->createWindow(hiddenWindow(60));
    auto    recorder = std::make_shared<Recorder>();
    window->setHandler(recorder);
    // Builds a zeroed event and hands it to the window directly, so no SDL queue or pump is
    // involved and the keys arrive in call order.
    auto key = [&](Uint32 type, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scan;
        e.key.keysym.mod = mod;
        window->handleEvent(e);
    };
    key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
    // Worked out afresh without shift, the release would give 'a'. The window therefore has to
    // remember the character from the press and repeat it.
    key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE);  // shift went up first: the character stays 'A'
    key(SDL_KEYDOWN, SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE);
    key(SDL_KEYDOWN, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_NONE);
    ASSERT_EQ(recorder->keys.size(), 4u);
    EXPECT_EQ(recorder->keys[0].keyCode, 65);
    EXPECT_EQ(recorder->keys[0].charCode, 'A');
    EXPECT_FALSE(recorder->keys[1].down);
    EXPECT_EQ(recorder->keys[1].charCode, 'A');
    // Keypad digits start at 96, so keypad 4 is 96 + 4 = 100 and differs from the 4 of the digit
    // row, although both give the character '4'. The location tells such twins apart: 3 is the
    // keypad and 2 the right-hand one of a pair, since both control keys share code 17.
    EXPECT_EQ(recorder->keys[2].keyCode, 100);
    EXPECT_EQ(recorder->keys[2].charCode, '4');
    EXPECT_EQ(recorder->keys[2].location, 3);
    EXPECT_EQ(recorder->keys[3].keyCode, 17);
    EXPECT_EQ(recorder->keys[3].location, 2);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    window->handleEvent(focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    window->handleEvent(focus);
    EXPECT_EQ(recorder->focus, (std::vector<bool>{false, true}));
}

TEST(EventLoop, TextInputIsOffUntilAskedForAndTypedTextReachesTheHandler) {
    auto    app = lang::make<Application>();
    Window* window = app->createWindow(hiddenWindow(60));
    auto    recorder = std::make_shared<Recorder>();
    window->setHandler(recorder);
    EXPECT_FALSE(window->textInput()) << "keys meant for the game start no input method";
    window->setTextInput(true);
    EXPECT_TRUE(window->textInput());
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The escape \xA9 ends at the t because t is no hexadecimal digit; a letter from a to f there
    // would be swallowed into it. The bytes lie outside ASCII on purpose, to show that UTF-8
    // arrives unchanged, and they fit the fixed array inside the event.
    std::strcpy(e.text.text, "\xC3\xA9t\xC3\xA9");
    // SDL returns 0 when an event filter drops the event and a negative number on failure, so only
    // 1 means it is queued for the next frame's pump.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    app->runFrames(1);
    EXPECT_EQ(recorder->texts, std::vector<std::string>{"\xC3\xA9t\xC3\xA9"});
    window->setTextInput(false);
    EXPECT_FALSE(window->textInput());
}

TEST(KeyMap, SdlKeysBecomeTheEngineKeyTable) {
    struct Case {
        SDL_Keycode  sym;
        SDL_Scancode scan;
        int          code;
    };
    // Each row pairs the key symbol with its physical position. The last one has a symbol outside
    // ASCII, so its code can only come from the position, which is the slash key's 191.
    for (const Case& c : {Case{SDLK_z, SDL_SCANCODE_Z, 90},
                          Case{SDLK_0, SDL_SCANCODE_0, 48},
                          Case{SDLK_F1, SDL_SCANCODE_F1, 112},
                          Case{SDLK_F12, SDL_SCANCODE_F12, 123},
                          Case{SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
                          Case{SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
                          Case{SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
                          Case{SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
                          Case{SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
                          Case{SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110},
                          Case{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
                          Case{SDLK_TAB, SDL_SCANCODE_TAB, 9},
                          Case{SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
                          Case{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
                          Case{SDLK_LALT, SDL_SCANCODE_LALT, 18},
                          Case{SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},
                          Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
                          Case{SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
                          Case{SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
                          Case{SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
                          Case{SDLK_END, SDL_SCANCODE_END, 35},
                          Case{SDLK_HOME, SDL_SCANCODE_HOME, 36},
                          Case{SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
                          Case{SDLK_UP, SDL_SCANCODE_UP, 38},
                          Case{SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
                          Case{SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
                          Case{SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
                          Case{SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
                          Case{SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
                          Case{SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
                          Case{SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
                          Case{SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
                          Case{SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
                          Case{SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
                          Case{SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192},
                          Case{SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
                          Case{SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
                          Case{SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
                          Case{SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
                          Case{SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 301},
                          Case{0xE9 /* a key giving a non-ASCII letter */, SDL_SCANCODE_SLASH, 191}}) {
        EXPECT_EQ(KeyMap::keyCode(c.sym, c.scan), c.code) << c.sym;
    }
    // Letters and digits always carry a character, so the keyboard's correction table never remaps them.
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) EXPECT_NE(KeyMap::charCode(k, false), 0);
    // With the flag set the digits still give themselves, not the punctuation above them.
    for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k) EXPECT_EQ(KeyMap::charCode(k, true), '0' + (k - SDLK_0));
    EXPECT_EQ(KeyMap::charCode(SDLK_F1, false), 0);
}

TEST(KeyMap, LettersAndDigitsOfOtherLayoutsKeepTheirPlaceAndCharacter) {
    // A Cyrillic layout: the keys of A and Z give their own letters, and must still be A and Z to the game.
    EXPECT_EQ(KeyMap::keyCode(0x444, SDL_SCANCODE_A), 65);
    EXPECT_EQ(KeyMap::keyCode(0x44F, SDL_SCANCODE_Z), 90);
    // The code follows the key's place, but the character stays the layout's own: the same key
    // gives code 65 and character 0x444.
    EXPECT_EQ(KeyMap::charCode(0x444, false), 0x444);
    // A digit row that gives punctuation without shift.
    EXPECT_EQ(KeyMap::keyCode('&', SDL_SCANCODE_1), 49);
    EXPECT_EQ(KeyMap::keyCode(0xE0, SDL_SCANCODE_0), 48);
    EXPECT_EQ(KeyMap::charCode('&', false), '&');
    // Keys without a character still give none.
    EXPECT_EQ(KeyMap::charCode(SDLK_LEFT, false), 0);
    // Delete is the exception among the editing keys, as its SDL symbol is the ASCII control
    // character 127. Arrows, function keys and print screen have symbols built from the scan code,
    // which must not leak out as characters.
    EXPECT_EQ(KeyMap::charCode(SDLK_DELETE, false), 127);
    EXPECT_EQ(KeyMap::charCode(SDLK_PRINTSCREEN, false), 0);
}
