#include "keel/Application.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <csignal>

#include "keel/Clock.h"
#include "keel/DisplayErrors.h"
#include "keel/Log.h"
#include "keel/gl/ProgramCache.h"
#include "keel/input/GameInputDevices.h"
#include "lang/CallOut.h"
#include "lang/Error.h"
#include "lang/Restore.h"
#include "lang/Step.h"
#include "lang/WalkList.h"

namespace keel {
namespace {

// The running application, reached only through this file; a hang-up not yet seen by the event loop.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Application*          currentApplication = nullptr;
volatile sig_atomic_t hungUp = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void onHangUp(int) {
    hungUp = 1;
}

/// A closed terminal (SIGHUP) ends the program as SIGTERM and SIGINT do, which the video system turns into a quit
/// event: after the exit listeners, with code 0, rather than at once with nothing saved. A hang-up that was ignored
/// when the program started (nohup) stays ignored.
void quitOnHangUp() {
    struct sigaction current = {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction action = {};
    action.sa_handler = onHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

void Application::construct() {
    currentApplication = this;
    quitOnHangUp();
}

Application::~Application() {
    closeWindow();
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::current() {
    return currentApplication;
}

void Application::setProgramCache(const std::string& directory) {
    gl::ProgramCache::setDirectory(directory);
}

Window* Application::createWindow(const WindowAttributes& attributes) {
    if (window_) throw lang::Error("A window is already open");
    window_ = Window::create(attributes);
    return window_.get();
}

void Application::closeWindow() {
    window_.reset();
}

void Application::addExitListener(lang::Callback<void()> listener) {
    exitListeners_.push_back(std::move(listener));
}

void Application::dispatchExit() {
    if (exited_) return;
    exited_ = true;
    // The application ends with the process, never by a destroy of its own.
    // A plain list, which the call-out check reads as the callbacks it holds (it reads no walk list's entries yet);
    // told once, with none taken out, so the walk is of a copy: listeners added meanwhile wait for no later exit.
    const lang::WalkList<lang::Callback<void()>> listeners(exitListeners_.begin(), exitListeners_.end());
    lang::CallOut                                guard(*this, lang::neverDestroyed);
    guard.each(listeners, [](const auto& listener) { listener(); });
}

void Application::quit(int exitCode) {
    exitCode_ = exitCode;
    quitRequested_ = true;
}

void Application::pumpEvents() {
    // Video or game controllers started SDL's event queue; without either there is nothing to read.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) pumpSdlEvents();
    if (hungUp != 0) {
        hungUp = 0;
        quit(0);
    }
    if (DisplayErrors::takeWindowDestroyed()) {
        logFailure("The window was destroyed from outside the game, which ends here");
        quit(DisplayErrors::WINDOW_DESTROYED_EXIT_CODE);
    }
}

void Application::pumpSdlEvents() {
    // The handlers of a frame's events run as one step: what they let go of is freed after the last.
    lang::Step step;
    SDL_Event  event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            quit(0);
        } else if (GameInputDevices::handleEvent(event)) {
            continue;
        } else if (window_) {
            window_->handleEvent(event);
        }
    }
}

void Application::runFrame() {
    // A frame is one step: what its updates and drawing let go of is freed when it ends.
    lang::Step step;
    ++frames_;
    if (window_) window_->frame();
}

void Application::runFrames(int count) {
    quitRequested_ = false;
    for (int i = 0; i < count && !quitRequested_; ++i) {
        pumpEvents();
        if (quitRequested_) break;
        runFrame();
    }
}

int Application::exec() {
    // Given back however the loop ends: a failure thrown out of a frame leaves the application not running.
    lang::Restore running(running_, true);
    quitRequested_ = false;
    exitCode_ = 0;
    Clock& clock = Clock::current();
    // The next frame is due at `due` (fractional, so 60 fps averages 16.67 ms); a late frame restarts the beat.
    double due = static_cast<double>(clock.now());
    while (!quitRequested_) {
        pumpEvents();
        if (quitRequested_) break;
        auto now = static_cast<double>(clock.now());
        if (now + 0.5 < due) {
            clock.waitUntil(static_cast<uint64_t>(std::ceil(due)));
            continue;
        }
        runFrame();
        double interval = 1000.0 / (window_ ? window_->frameRate() : 60.0);
        due += interval;
        if (due < now) due = now + interval;
    }
    return exitCode_;
}

}  // namespace keel
