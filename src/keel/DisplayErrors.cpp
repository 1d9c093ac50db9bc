#include "keel/DisplayErrors.h"

// Before the X headers, whose macros (None, Bool, Status) would reach into them.
#include "keel/Application.h"
#include "keel/EnvironmentError.h"
#include "keel/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "keel/system/XlibFunctions.h"
#endif

namespace keel {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

/// What the handlers know. They run inside the X library, in whichever thread read the server's reply, and may
/// not call it back.
struct Followed {
    XErrorHandler     previous = nullptr;
    Display*          display = nullptr;
    ::Window          window = 0;
    std::atomic<bool> destroyed{false};
    std::atomic<bool> told{false};
    int               openings = 0;
    std::string       refusal;  ///< the first error while a window was being made
};

Followed& followed() {
    // The process's one display connection, as the X library's handlers are the process's.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static Followed state;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return state;
}

/// "BadValue (integer parameter out of range for operation)", from the library's table: no request to the server.
std::string describe(Display* display, const XErrorEvent& error) {
    char text[256] = {};
    XlibFunctions::get()->XGetErrorText(display, error.error_code, text, sizeof(text));
    return text;
}

int onError(Display* display, XErrorEvent* error) {
    Followed& f = followed();
    // Both name the window that no longer exists; a request on a live window that fails names it otherwise.
    const bool windowGone = f.window != 0 && error->resourceid == f.window &&
                            (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (windowGone) f.destroyed = true;
    // What the game still asks of the window it has lost, until the process ends, fails the same way.
    if (f.destroyed) return 0;
    if (f.openings > 0) {
        if (f.refusal.empty()) f.refusal = describe(display, *error);
        return 0;
    }
    return f.previous ? f.previous(display, error) : 0;
}

/// The X library ends the process when this returns: it never does.
int onConnectionLost(Display*) {
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static std::atomic<bool> ending{false};
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    // Lost again while the saves are written (nothing there should reach the server): end without them.
    if (ending.exchange(true)) _exit(DisplayErrors::DISPLAY_LOST_EXIT_CODE);
    logFailure("The connection to the display server was lost");
    if (Application* application = Application::current()) application->dispatchExit();
    std::fflush(stdout);
    std::fflush(stderr);
    // Nothing may talk to the server again, as SDL's own end would.
    _exit(DisplayErrors::DISPLAY_LOST_EXIT_CODE);
}

/// Makes the handlers the X library's, keeping the error handler they replace (SDL's, which ends in the
/// library's). SDL puts the library's back when its video system ends, so this runs for each window.
void takeOverHandlers() {
    const char*          driver = SDL_GetCurrentVideoDriver();
    const XlibFunctions* x = driver && std::strcmp(driver, "x11") == 0 ? XlibFunctions::get() : nullptr;
    if (!x) return;
    XErrorHandler replaced = x->XSetErrorHandler(onError);
    if (replaced != onError) followed().previous = replaced;
    x->XSetIOErrorHandler(onConnectionLost);
}

#endif

}  // namespace

DisplayErrors::Opening::Opening() {
#if defined(SDL_VIDEO_DRIVER_X11)
    takeOverHandlers();
    if (followed().openings++ == 0) followed().refusal.clear();
#endif
}

DisplayErrors::Opening::~Opening() {
#if defined(SDL_VIDEO_DRIVER_X11)
    --followed().openings;
#endif
}

std::string DisplayErrors::Opening::explain(const std::string& failure) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    const std::string& refusal = followed().refusal;
    if (!refusal.empty()) {
        return failure + " (the X server refused a request: " + refusal +
               "; the graphics driver may have failed to load)";
    }
#endif
    return failure;
}

void DisplayErrors::Opening::check() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!followed().refusal.empty()) throw EnvironmentError(explain("Could not open the window"));
#endif
}

void DisplayErrors::watch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Followed& f = followed();
    f.display = nullptr;
    f.window = 0;
    f.destroyed = false;
    f.told = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        f.display = info.info.x11.display;
        f.window = info.info.x11.window;
    }
#else
    (void)window;
#endif
}

bool DisplayErrors::windowDestroyed() {
#if defined(SDL_VIDEO_DRIVER_X11)
    return followed().destroyed;
#else
    return false;
#endif
}

bool DisplayErrors::takeWindowDestroyed() {
#if defined(SDL_VIDEO_DRIVER_X11)
    Followed& f = followed();
    return f.destroyed && !f.told.exchange(true);
#else
    return false;
#endif
}

void DisplayErrors::destroyLostWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Followed&            f = followed();
    const XlibFunctions* x = XlibFunctions::get();
    if (x && f.display) {
        // Destroying it hides it first, which waits for the server's notice that it is unmapped: given already, or
        // never for a window that was not shown. Queued again in the library's own queue, no request to the server.
        XEvent unmapped = {};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = f.display;
        unmapped.xunmap.event = f.window;
        unmapped.xunmap.window = f.window;
        x->XPutBackEvent(f.display, &unmapped);
    }
    SDL_DestroyWindow(window);
    if (x && f.display) x->XSync(f.display, False);
    f.window = 0;
#else
    SDL_DestroyWindow(window);
#endif
}

}  // namespace keel
