#pragma once

// The X headers define macros (None, Bool, Status) and a type named Window: include this only in the few sources
// that talk to the X server themselves, after the headers of the layers.
#include <X11/Xlib.h>

namespace keel {

/// The X library functions the platform layer calls itself. They come from the library the video system has
/// already loaded: the program does not link it, as a session without an X server needs none of it.
struct XlibFunctions {
    decltype(&::XInternAtom)        XInternAtom = nullptr;
    decltype(&::XGetWindowProperty) XGetWindowProperty = nullptr;
    decltype(&::XFree)              XFree = nullptr;
    decltype(&::XSetErrorHandler)   XSetErrorHandler = nullptr;
    decltype(&::XSetIOErrorHandler) XSetIOErrorHandler = nullptr;
    decltype(&::XGetErrorText)      XGetErrorText = nullptr;
    decltype(&::XPutBackEvent)      XPutBackEvent = nullptr;
    decltype(&::XSync)              XSync = nullptr;

    /// Null when the library or one of its functions is missing.
    static const XlibFunctions* get();
};

}  // namespace keel
