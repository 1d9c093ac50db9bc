#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/tweens/ArcTween.h"
#include "dais/HeadlessStage.h"
#include "dais/text/EmbeddedFonts.h"
#include "game/Main.h"
#include "game/MenuState.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/entities/virtual/Player.h"
#include "game/entities/virtual/enemies/EnemyBase.h"
#include "keel/Clock.h"
#include "support/TempStorage.h"

using arc::ArcG;

namespace {

/// A key for the video system: its key code and its scan code.
struct SdlKey {
    SDL_Keycode  sym;
    SDL_Scancode code;
};
constexpr SdlKey START_KEY{SDLK_c, SDL_SCANCODE_C};
constexpr SdlKey SHOOT_KEY{SDLK_x, SDL_SCANCODE_X};
constexpr SdlKey RIGHT_KEY{SDLK_RIGHT, SDL_SCANCODE_RIGHT};

/// A key edge before the frame of that number, counted from the end of the count-down.
struct ScriptedKey {
    int    frame;
    SdlKey key;
    bool   down;
};

/// Level 1 played through: a shot pulls one robot into the other, and the stunned one is kicked.
const ScriptedKey LEVEL_ONE_SCRIPT[] = {
    {130, SHOOT_KEY, true},
    {131, SHOOT_KEY, false},
    {200, RIGHT_KEY, true},
    {420, RIGHT_KEY, false},
};
constexpr int LEVEL_ONE_FRAMES = 600;
constexpr int LEVEL_ONE_SEED = 20261217;

using WindowEvents = std::vector<SDL_WindowEventID>;

/// One way of leaving the game's window and coming back, at two frames of the script where no key is held (so
/// nothing the player does differs): the window events the video system sends then, in the order it sent them to
/// the game under a window manager; for a full screen, also what the platform does.
struct WindowSwitch {
    const char*           name;
    int                   away;
    int                   back;
    WindowEvents          leaving;
    WindowEvents          comingBack;
    std::function<void()> leave = nullptr;
    std::function<void()> comeBack = nullptr;
};

SDL_Window* nativeWindow() {
    return SDL_GL_GetCurrentWindow();
}

/// In the order of their frames: while the robots walk toward the player, after the shot, after the kick.
const WindowSwitch SWITCH_WAYS[] = {
    {"the keyboard focus moved away", 20, 40, {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
    {"another window activated through the window manager",
     60,
     90,
     {SDL_WINDOWEVENT_FOCUS_LOST},
     {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_TAKE_FOCUS}},
    {"a window raised over the game",
     100,
     125,
     {SDL_WINDOWEVENT_FOCUS_LOST},
     {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_TAKE_FOCUS}},
    {"minimised and restored",
     140,
     190,
     {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
     {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_TAKE_FOCUS,
      SDL_WINDOWEVENT_EXPOSED}},
    // The game goes full screen as its title's entry makes it; the window manager gives the window its place and
    // size back, which the video system reports as it does any size change.
    {"full screen left by the window manager",
     440,
     480,
     {},
     {SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_ENTER},
     [] { ArcG::set_fullscreen(true); },
     [] {
         SDL_SetWindowPosition(nativeWindow(), 0, 0);
         SDL_SetWindowSize(nativeWindow(), 832, 480);
     }},
    {"another window activated again",
     500,
     540,
     {SDL_WINDOWEVENT_FOCUS_LOST},
     {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_TAKE_FOCUS}},
};

/// The game's root object on a headless window, its clock moving only with the frames, saves in a temporary
/// directory; frames come through the application's real loop, which hands the window's pending events over first.
class WindowSwitchTest : public testing::Test {
protected:
    /// What a run showed, frame by frame: positions and velocities of the player and the robots, score, lives and
    /// the random state.
    struct Run {
        std::vector<uint64_t> hashes;
        int                   focusLost = 0;
        int                   focusGained = 0;
        int                   resized = 0;
    };

    void TearDown() override { quit(); }

    void start() {
        ArcG::staticInit();
        game::Reg::staticInit();
        window = std::make_unique<HeadlessStage>(832, 480);
        dais::EmbeddedFonts::registerAll();
        root = lang::make<game::Main>();
        engine = std::dynamic_pointer_cast<arc::ArcGame>(root->getChildAt(0));
        now = 1000;
        engine->getTimer = [] { return now; };
        window->stage->get_root()->addChild(root);
    }
    void quit() {
        if (!root) return;
        if (auto state = ArcG::get_state()) state->destroy();
        ArcG::cameras->reset();
        ArcG::bitmap->reset();
        window->stage->get_root()->removeChild(root);
        ArcG::inputs->destroy();
        ArcG::inputs->list.clear();
        arc::ArcTween::globalManager = nullptr;
        engine = nullptr;
        root = nullptr;
        ArcG::game = nullptr;
        window.reset();
        game::Reg::staticInit();
        keel::Clock::install(nullptr);
    }

    void frame() {
        now += 17;
        window->application->runFrames(1);
    }
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void key(SdlKey k, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = k.sym;
        event.key.keysym.scancode = k.code;
        push(event);
    }
    static void windowEvents(const WindowEvents& events) {
        for (SDL_WindowEventID id : events) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = id;
            event.window.windowID = SDL_GetWindowID(nativeWindow());
            push(event);
        }
    }
    template <class T>
    static std::shared_ptr<T> current() {
        return std::dynamic_pointer_cast<T>(ArcG::get_state());
    }
    /// Frames until `reached` holds, at most `limit`.
    void framesUntil(const std::function<bool()>& reached, int limit) {
        for (int i = 0; i < limit && !reached(); ++i) frame();
        ASSERT_TRUE(reached());
    }

    /// A first start of the program, from its logos to level 1 through the title's "Start Game", which is then
    /// played by the script, with the window left and come back to in every way or never.
    Run play(bool switching) {
        Run run;
        start();
        // Sound time stands still: sounds end only when a frame says so, the same in every run.
        keel::Clock::install(std::make_shared<keel::ManualClock>(0));
        ArcG::signals->focusLost->add(lang::detached([&run] { ++run.focusLost; }));
        ArcG::signals->focusGained->add(lang::detached([&run] { ++run.focusGained; }));
        ArcG::signals->gameResized->add(lang::detached([&run](int, int) { ++run.resized; }));
        framesUntil([] { return current<game::MenuState>() != nullptr; }, 600);
        for (int i = 0; i < 60; ++i) frame();  // input delay and fly-in
        ArcG::random->set_currentSeed(LEVEL_ONE_SEED);
        key(START_KEY, true);
        frame();
        key(START_KEY, false);
        framesUntil([] { return current<game::PlayState>() != nullptr; }, 10);
        auto play = current<game::PlayState>();
        framesUntil([&play] { return play->subState == nullptr; }, 600);
        size_t next = 0;
        for (int f = 0; f < LEVEL_ONE_FRAMES; ++f) {
            for (; next < std::size(LEVEL_ONE_SCRIPT) && LEVEL_ONE_SCRIPT[next].frame == f; ++next)
                key(LEVEL_ONE_SCRIPT[next].key, LEVEL_ONE_SCRIPT[next].down);
            for (const WindowSwitch& way : SWITCH_WAYS) {
                if (!switching) break;
                if (f == way.away) {
                    if (way.leave) way.leave();
                    windowEvents(way.leaving);
                } else if (f == way.back) {
                    if (way.comeBack) way.comeBack();
                    windowEvents(way.comingBack);
                }
            }
            frame();
            EXPECT_EQ(current<game::PlayState>(), play) << "frame " << f;
            run.hashes.push_back(hashOf(*play, f));
        }
        EXPECT_EQ(game::Reg::totalScore, 200) << "the script played the stage through";
        EXPECT_EQ(game::PlayState::lives, 3) << "no life lost";
        quit();
        return run;
    }

    /// The way whose switch came last before `frame`.
    static const char* lastSwitchBefore(int frame) {
        const char* last = "none";
        for (const WindowSwitch& way : SWITCH_WAYS)
            if (way.away <= frame) last = way.name;
        return last;
    }

    static uint64_t hashOf(game::PlayState& play, int frame) {
        uint64_t hash = 1469598103934665603ull;
        auto     mix = [&](double value) {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        };
        mix(frame);
        if (auto player = play.get_player()) {
            mix(player->get_x());
            mix(player->get_y());
            mix(player->vel->get_x());
            mix(player->vel->get_y());
        }
        play.mgrpHazardVictims->forEach(lang::detached([&](const std::shared_ptr<arc::ArcBasic>& member) {
            auto* robot = dynamic_cast<game::entities::virtual_::enemies::EnemyBase*>(member.get());
            mix(robot->get_x());
            mix(robot->get_y());
            mix(robot->velocity->get_x());
            mix(robot->velocity->get_y());
            mix(robot->get_alive());
        }));
        mix(game::Reg::totalScore);
        mix(game::PlayState::lives);
        mix(ArcG::random->get_currentSeed());
        return hash;
    }

    TempStorage storage;
    /// The game's clock, of static storage since the game reads it through a plain function.
    static inline int64_t          now = 1000;
    std::unique_ptr<HeadlessStage> window;
    std::shared_ptr<game::Main>    root;
    std::shared_ptr<arc::ArcGame>  engine;
};

TEST_F(WindowSwitchTest, LeavingTheWindowAndComingBackInEveryWayChangesNothingInPlay) {
    const Run plain = play(false);
    ASSERT_FALSE(HasFailure());
    const Run switched = play(true);
    EXPECT_EQ(switched.focusLost, 5) << "the engine heard of every switch of the focus";
    EXPECT_EQ(switched.focusGained, 5);
    EXPECT_GT(switched.resized, plain.resized) << "the game went full screen and back";
    ASSERT_EQ(plain.hashes.size(), switched.hashes.size());
    for (size_t f = 0; f < plain.hashes.size(); ++f) {
        ASSERT_EQ(plain.hashes[f], switched.hashes[f])
            << "the runs part at frame " << f << ", after " << lastSwitchBefore(static_cast<int>(f));
    }
}

}  // namespace
