// The real flow of one game, headless, on a clock that moves 17 ms with each frame (one update step a frame):
// the logos, the title menu, "Start Game", the count-down, a stage played for a moment, the level end, the next
// stage's count-down, the game over, the high-score table with initials, and the title menu again. Reports the
// longest frame around each screen change (the frame that asked for it and the two after it), wall time, with the
// frame budget of two update steps beside it. One flow per run: the first start's costs are part of what it shows,
// so repeat the program to see the spread.
#include <SDL2/SDL.h>
#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/ApplicationMain.h"
#include "arc/ArcG.h"
#include "arc/ArcState.h"
#include "arc/ArcSubState.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "keel/Application.h"
#include "keel/Clock.h"
#include "keel/gl/GL.h"

namespace {

constexpr double BUDGET_MS = 2 * 1000.0 / 60;

struct Frame {
    std::string screen;
    double      ms = 0;
};

/// The class of `object` without its namespace.
std::string className(const arc::ArcState& object) {
    int         status = 0;
    char*       demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(object).name();
    std::free(demangled);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

/// What the player sees: the state and the substate open over it.
std::string screen() {
    auto state = arc::ArcG::get_state();
    if (!state) return "loading";
    std::string name = className(*state);
    if (state->subState) name += "/" + className(*state->subState);
    return name;
}

class Flow {
public:
    Flow() {
        keel::Clock::install(clock_);
        // As the program's main function starts it.
        arc::ArcG::staticInit();
        game::Reg::staticInit();
        game::ApplicationMain::arguments = {"--window-hidden=true"};
        application_ = game::ApplicationMain::launch();
    }

    void frame() {
        clock_->advance(17);
        const auto start = std::chrono::steady_clock::now();
        application_->runFrames(1);
        // The driver may queue a frame's drawing and return: wait for it, so each frame is timed with its own
        // drawing and not with a backlog of earlier ones (a headless run paces no frame).
        glFinish();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        frames_.push_back({screen(), took.count()});
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60) + 1; ++i) frame();
    }
    /// Frames until `reached` holds, at most `limit` seconds; false when it never did.
    bool until(const std::function<bool()>& reached, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (reached()) return true;
            frame();
        }
        return reached();
    }
    static void key(bool down, SDL_Keycode sym, SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
    void tap(SDL_Keycode sym, SDL_Scancode scancode) {
        key(true, sym, scancode);
        frame();
        key(false, sym, scancode);
        frame();
    }
    void type(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
        frame();
    }

    /// Each change of screen with the longest frame from the one before it to the second after it.
    void report() const {
        std::printf("%-58s %9s %s\n", "screen change", "longest", "(budget: two update steps, 33.3 ms)");
        double worst = 0;
        for (size_t i = 1; i < frames_.size(); ++i) {
            if (frames_[i].screen == frames_[i - 1].screen) continue;
            double longest = 0;
            for (size_t j = i - 1; j <= std::min(i + 2, frames_.size() - 1); ++j) {
                longest = std::max(longest, frames_[j].ms);
            }
            worst = std::max(worst, longest);
            const std::string change = frames_[i - 1].screen + " -> " + frames_[i].screen;
            std::printf("%-58s %6.1f ms  (frame %zu)%s\n", change.c_str(), longest, i,
                        longest > BUDGET_MS ? "  over" : "");
        }
        double steady = 0;
        for (const auto& f : frames_) steady = std::max(steady, f.ms);
        std::printf("longest change frame %.1f ms; longest frame of the run %.1f ms over %zu frames\n", worst, steady,
                    frames_.size());
    }

private:
    std::shared_ptr<keel::ManualClock> clock_ = std::make_shared<keel::ManualClock>(0);
    std::shared_ptr<keel::Application> application_;
    std::vector<Frame>                 frames_;
};

template <class T>
std::shared_ptr<T> current() {
    return std::dynamic_pointer_cast<T>(arc::ArcG::get_state());
}

bool fail(const char* what) {
    std::fprintf(stderr, "the flow stopped: %s (at %s)\n", what, screen().c_str());
    return false;
}

bool run(Flow& flow) {
    auto isScreen = [](const char* name) { return [name] { return screen() == name; }; };
    if (!flow.until(isScreen("MenuState"), 15)) return fail("no title menu");
    flow.seconds(1.2);  // the menu's input delay and fly-in
    flow.tap(SDLK_c, SDL_SCANCODE_C);
    if (!flow.until(isScreen("PlayState"), 10)) return fail("the count-down did not end");
    Flow::key(true, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    flow.seconds(0.5);
    Flow::key(false, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    flow.tap(SDLK_c, SDL_SCANCODE_C);
    flow.tap(SDLK_x, SDL_SCANCODE_X);
    flow.seconds(1.0);

    // The stage's robots are not fought here: the level ends and the game is lost as the game decides them.
    auto first = current<game::PlayState>();
    first->addToScore(1500);
    first->endStage();
    std::weak_ptr<game::PlayState> stageOne = first;  // the next stage may take its memory
    first = nullptr;
    if (!flow.until([stageOne] { return stageOne.expired() && current<game::PlayState>(); }, 15)) {
        return fail("no next stage");
    }
    if (!flow.until(isScreen("PlayState"), 10)) return fail("the second count-down did not end");
    flow.seconds(0.5);
    game::PlayState::lives = 0;
    current<game::PlayState>()->onPlayerDefeated();
    if (!flow.until(isScreen("ScoreState"), 10)) return fail("no high-score table after the game over");
    flow.seconds(1.5);
    flow.type("FLOW");
    flow.tap(SDLK_RETURN, SDL_SCANCODE_RETURN);
    flow.seconds(2.5);
    flow.tap(SDLK_c, SDL_SCANCODE_C);
    if (!flow.until(isScreen("MenuState"), 5)) return fail("the table did not lead back to the menu");
    flow.seconds(1.0);
    return true;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // A fresh player: saves and caches in a folder of this run, so the score enters the table.
    char folder[] = "/tmp/veltrane-flow-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_CACHE_HOME", folder, 1);
    Flow       flow;
    const bool finished = run(flow);
    flow.report();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::fflush(stdout);
    // The game's statics hold the window and the sounds: leave without running their destructors.
    std::_Exit(finished ? 0 : 1);
}
