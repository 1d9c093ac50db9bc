#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "arc/ArcG.h"
#include "arc/input/ArcInputHost.h"
#include "arc/input/ArcSwipe.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/lang/Object.h"
#include "arc/math/ArcPoint.h"
#include "dais/Lib.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "keel/Application.h"
#include "keel/WindowAttributes.h"

namespace {

/// SDL mouse events through the running platform loop into `ArcG::mouse`, stepped once per frame.
TEST(MouseLoop, ButtonsWheelAndPositionFromSdlEvents) {
    auto                   app = arc::make<keel::Application>();
    keel::WindowAttributes attributes;
    attributes.width = 64;
    attributes.height = 64;
    attributes.hidden = true;
    auto stage = dais::Lib::createWindow(*app, attributes);
    arc::ArcInputHost::gameMouseX = [&] { return stage->get_root()->get_mouseX(); };
    arc::ArcInputHost::gameMouseY = [&] { return stage->get_root()->get_mouseY(); };
    arc::ArcInputHost::camera = [](const arc::ArcCamera*) {
        arc::ArcInputHost::CameraView view;
        view.width = 64;
        view.height = 64;
        return view;
    };
    auto mouse = arc::make<arc::ArcMouse>(arc::make<dais::Sprite>());  // the application's stage
    arc::ArcG::mouse = mouse;
    std::vector<std::string> seen;
    stage->addEventListener("enterFrame", dais::EventListener([&](dais::Event&) {
                                mouse->update();
                                std::string s = mouse->get_justPressed()    ? "justPressed"
                                                : mouse->get_pressed()      ? "pressed"
                                                : mouse->get_justReleased() ? "justReleased"
                                                                            : "released";
                                seen.push_back(s + " " + std::to_string(mouse->screenX) + "," +
                                               std::to_string(mouse->screenY) + " " + std::to_string(mouse->wheel) +
                                               " " + std::to_string(arc::ArcG::swipes.size()));
                                arc::ArcG::swipes.clear();
                            }));
    auto      push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 12;
    push(down);
    app->runFrames(1);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.mouseX = 10;
    wheel.wheel.mouseY = 12;
    push(wheel);
    app->runFrames(1);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 20;
    up.button.y = 30;
    push(up);
    app->runFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"justPressed 10,12 0 0", "pressed 10,12 2 0", "justReleased 20,30 0 1",
                                              "released 20,30 0 0"}));
    mouse->destroy();
    arc::ArcG::mouse = nullptr;
    arc::ArcInputHost::reset();
    app->closeWindow();
}

}  // namespace
