#include "keel/WindowManagerProbe.h"

// Before the X headers, whose macros (None, Bool, Status) would reach into them.
#include "keel/system/SharedLibrary.h"
#include "lang/Error.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace keel {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

/// The few X library functions the probe calls, from the library the video system has already loaded.
struct Xlib {
    decltype(&::XInternAtom)        XInternAtom = nullptr;
    decltype(&::XGetWindowProperty) XGetWindowProperty = nullptr;
    decltype(&::XFree)              XFree = nullptr;
    decltype(&::XSetErrorHandler)   XSetErrorHandler = nullptr;
    decltype(&::XSync)              XSync = nullptr;
};

/// Null when the library or one of its functions is missing.
const Xlib* xlib() {
    static const Xlib* loaded = []() -> const Xlib* {
        static SharedLibrary library("libX11.so.6");
        static Xlib          functions;
        try {
            library.load(functions.XInternAtom, "XInternAtom");
            library.load(functions.XGetWindowProperty, "XGetWindowProperty");
            library.load(functions.XFree, "XFree");
            library.load(functions.XSetErrorHandler, "XSetErrorHandler");
            library.load(functions.XSync, "XSync");
        } catch (const lang::Error&) {
            return nullptr;
        }
        return &functions;
    }();
    return loaded;
}

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

/// The window named by the property `check` of `of`; 0 when there is none (or `of` is gone).
Window namedWindow(const Xlib& x, Display* display, Window of, Atom check) {
    Atom           type = None;
    int            format = 0;
    unsigned long  count = 0, after = 0;
    unsigned char* data = nullptr;
    Window         named = 0;
    const int      status =
        x.XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    if (status == Success && type == XA_WINDOW && format == 32 && count == 1 && data) {
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));  // 32-bit items come as longs
    }
    if (data) x.XFree(data);
    return named;
}

/// A running manager names a window of its own on the root window, and that window names itself; a manager
/// that has quit leaves a name of a window that is gone.
bool managerRuns(Display* display) {
    const Xlib* x = xlib();
    if (!x) return true;  // cannot tell: leave full screen to the window system
    const Atom check = x->XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto       previous = x->XSetErrorHandler(ignoreError);
    Window     own = namedWindow(*x, display, DefaultRootWindow(display), check);
    bool       runs = own != 0 && namedWindow(*x, display, own, check) == own;
    x->XSync(display, False);
    x->XSetErrorHandler(previous);
    return runs;
}

#endif

}  // namespace

bool WindowManagerProbe::placesWindows(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return false;  // the offscreen and dummy drivers
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return managerRuns(info.info.x11.display);
#endif
    return true;
}

}  // namespace keel
