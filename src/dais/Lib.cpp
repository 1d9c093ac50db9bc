/*
 * Ties the display classes to the window layer: createWindow installs a new stage as the window's
 * handler, and getStage finds it again through the current application's window.
 */
#include "dais/Lib.h"

#include "dais/display/Stage.h"
#include "dais/net/URLRequest.h"
#include "keel/Application.h"
#include "keel/Clock.h"
#include "keel/system/BrowserOpener.h"
#include "lang/Object.h"

namespace dais {

int64_t Lib::getTimer() {
    // The cast drops any fraction of a millisecond.
    return static_cast<int64_t>(keel::Clock::current().now());
}

std::shared_ptr<Stage> Lib::createWindow(keel::Application& application, const keel::WindowAttributes& attributes) {
    keel::Window* window = application.createWindow(attributes);
    auto          stage = lang::make<Stage>(window);
    window->setHandler(stage);
    return stage;
}

std::shared_ptr<Stage> Lib::getStage() {
    keel::Application* application = keel::Application::current();
    if (application == nullptr || application->get_window() == nullptr) return nullptr;
    // The cast gives null when the window's handler is not a stage.
    return std::dynamic_pointer_cast<Stage>(application->get_window()->sharedHandler());
}

void Lib::getURL(const URLRequest& request, const std::string&) {
    keel::BrowserOpener::open(request.url);
}

}  // namespace dais
