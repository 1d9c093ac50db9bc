#include "keel/System.h"

#include <SDL2/SDL.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "keel/Application.h"
#include "lang/Step.h"

#if defined(__SANITIZE_ADDRESS__)
// On a desktop, SDL opens the session's message bus, whose library keeps a buffer reached only through its own
// state: the system's memory, not the program's, so the leak check at the program's end passes over it.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier): the sanitizer's hook
    return "leak:libdbus-1.so\n";
}
#endif

namespace keel {

void System::exit(int code) {
    if (Application* application = Application::current()) application->dispatchExit();
    std::fflush(stdout);
    std::fflush(stderr);
    // The process ends here: static destructors would tear down the engine's statics in an order nobody
    // controls (an input manager unhooking from a hook already destroyed), so they are skipped; SDL gets the
    // display back to how it found it.
    if (SDL_WasInit(0) != 0) SDL_Quit();
    std::quick_exit(code);
}

namespace {
// Installed once by the program's entry; the one way the process's end reaches the layers above.
std::function<void()> teardownAtEnd;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
}  // namespace

void System::setTeardown(std::function<void()> teardown) {
    teardownAtEnd = std::move(teardown);
}

void System::end(int code) {
    if (Application* application = Application::current()) application->dispatchExit();
    // The process ends from inside a frame and never returns into it: the teardown frees in its own order.
    lang::Step::endAll();
    // The saves are written above, while every service they read is still there.
    if (std::function<void()> teardown = std::exchange(teardownAtEnd, nullptr)) teardown();
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
    // Checked now, while the drivers SDL loaded still hold what they keep: SDL_Quit unloads them, and what they
    // kept would read as lost. A leak ends the process here with the sanitizer's code; the check at exit is then
    // skipped.
    __lsan_do_leak_check();
#endif
    if (SDL_WasInit(0) != 0) SDL_Quit();
    std::exit(code);
}

bool System::hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return false;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

namespace {
// The cursor's state for the process, reached only through this file.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
bool cursorVisible = true;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
}  // namespace

void System::showCursor(bool visible) {
    cursorVisible = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool System::cursorShown() {
    return cursorVisible;
}

bool System::showMessageBox(const std::string& title, const std::string& message) {
    if (!hasDisplay()) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

void System::releaseFreedMemory() {
    malloc_trim(0);
}

}  // namespace keel
