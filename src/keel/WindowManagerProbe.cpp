#include "keel/WindowManagerProbe.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>

#include "keel/system/XlibFunctions.h"
#endif

namespace keel {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

/// The window named by the property `check` of `of`; 0 when there is none (or `of` is gone).
Window namedWindow(const XlibFunctions& x, Display* display, Window of, Atom check) {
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
    const XlibFunctions* x = XlibFunctions::get();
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
