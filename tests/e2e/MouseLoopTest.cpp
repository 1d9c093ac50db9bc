/*
 * Pushes SDL mouse events into the running game and checks what the state sees of the mouse in
 * each step. An entry in `seen` joins the button's state, the screen position, the wheel movement
 * and the number of swipes. Another test checks the mouse's place among the input managers and its
 * cursor.
 */
#include "arc/input/mouse/ArcMouse.h"

#include "RunningGame.h"
#include "arc/input/ArcSwipe.h"
#include "arc/input/keyboard/ArcKeyboard.h"

namespace {

using e2e::ProbeState;

/// SDL mouse events through the running game loop into the mouse that start-up made.
struct MouseInTheGame : e2e::RunningGame {
    std::vector<std::string> seen;

    void SetUp() override {
        // Equal sizes and a factor of 1.0 mean that positions in the events reach `screenX` and
        // `screenY` unscaled.
        start(64, 64, 64, 64, 1.0);
        ProbeState::onStep = [this](ProbeState&) {
            const auto& mouse = arc::ArcG::mouse;
            std::string s = mouse->get_justPressed()    ? "justPressed"
                            : mouse->get_pressed()      ? "pressed"
                            : mouse->get_justReleased() ? "justReleased"
                                                        : "released";
            // The swipes have to be counted inside the step, as they are gone once the frame is
            // over.
            seen.push_back(s + " " + std::to_string(mouse->screenX) + "," + std::to_string(mouse->screenY) + " " +
                           std::to_string(mouse->wheel) + " " + std::to_string(arc::ArcG::swipes.size()));
        };
    }
};

TEST_F(MouseInTheGame, ButtonsWheelAndPositionFromSdlEvents) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 12;
    push(down);
    frames(1);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // The wheel event carries a position too; it repeats that of the press so that the pointer
    // stays at 10,12.
    wheel.wheel.mouseX = 10;
    wheel.wheel.mouseY = 12;
    push(wheel);
    frames(1);
    // Copied from the press to keep the same button; the type and position are then replaced.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 20;
    up.button.y = 30;
    push(up);
    frames(2);
    // The wheel's 2 lasts for one step. The release at 20,30 ends the press begun at 10,12 and
    // leaves one swipe, which is gone in the next step.
    EXPECT_EQ(seen, (std::vector<std::string>{"justPressed 10,12 0 0", "pressed 10,12 2 0", "justReleased 20,30 0 1",
                                              "released 20,30 0 0"}));
    EXPECT_TRUE(arc::ArcG::swipes.empty()) << "the loop empties the swipes every step";
}

TEST_F(MouseInTheGame, StartUpRegistersKeyboardThenMouseAndShowsTheCursor) {
    const auto& list = arc::ArcG::inputs->list;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], std::static_pointer_cast<arc::IArcInputManager>(arc::ArcG::keys));
    EXPECT_EQ(list[1], std::static_pointer_cast<arc::IArcInputManager>(arc::ArcG::mouse));
    EXPECT_EQ(arc::ArcG::mouse->cursorContainer, game->get_inputContainer());
    EXPECT_EQ(game->get_inputContainer()->get_numChildren(), 1) << "the game's start showed the arrow";
}

}  // namespace
