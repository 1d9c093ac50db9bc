#include "RunningGame.h"
#include "arc/input/keyboard/ArcKeyboard.h"

namespace {

using arc::ArcG;
using arc::ArcKey;
using e2e::ProbeState;

/// SDL key events through the running game loop into `ArcG::keys`, as the states see them in their steps.
struct KeysInTheGame : e2e::RunningGame {
    std::vector<std::string> seen;

    void SetUp() override {
        start(832, 480, 416, 240, 2.0);
        ProbeState::onStep = [this](ProbeState& state) {
            std::string step;
            if (ArcG::keys->justPressed->get_SPACE()) step += " justPressed";
            if (ArcG::keys->pressed->get_SPACE()) step += " pressed";
            if (ArcG::keys->justReleased->get_SPACE()) step += " justReleased";
            seen.push_back(state.name + (step.empty() ? " released" : step));
        };
    }

    static void key(bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_SPACE;
        event.key.keysym.scancode = SDL_SCANCODE_SPACE;
        push(event);
    }
};

TEST_F(KeysInTheGame, PressHoldAndReleaseAreSeenInTheirSteps) {
    frames(1);
    key(true);
    frames(3);
    key(false);
    frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first released", "first justPressed pressed", "first pressed",
                                              "first pressed", "first justReleased", "first released"}));
}

TEST_F(KeysInTheGame, AKeyHeldAcrossAStateSwitchIsReleasedForTheNewState) {
    key(true);
    frames(2);
    auto next = lang::make<ProbeState>();
    next->name = "second";
    ArcG::switchState(next);
    frames(2);
    key(false);  // the platform's release of a key the engine already let go changes nothing
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first justPressed pressed", "first pressed", "second justReleased",
                                              "second released", "second released"}));
}

TEST_F(KeysInTheGame, AKeyHeldThroughAGameResetIsReleasedAtOnce) {
    key(true);
    frames(1);
    ArcG::resetGame();
    frames(2);
    // The reset releases the key, and the switch to the new first state that follows in the same step resets it
    // from just released to released.
    EXPECT_EQ(seen, (std::vector<std::string>{"first justPressed pressed", "first released", "first released"}));
}

}  // namespace
