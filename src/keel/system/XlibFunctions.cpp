// Before the X headers, whose macros (None, Bool, Status) would reach into them.
#include "keel/system/SharedLibrary.h"
#include "lang/Error.h"

#include "keel/system/XlibFunctions.h"

namespace keel {

// The first call resolves the whole table and later calls return that same result, a failure
// included, so a library that appears later is not picked up.
const XlibFunctions* XlibFunctions::get() {
    static const XlibFunctions* loaded = []() -> const XlibFunctions* {
        static SharedLibrary library("libX11.so.6");
        // Static because the returned pointer outlives the lambda.
        static XlibFunctions functions;
        try {
            // This first load also opens the library; the later ones reuse its handle.
            library.load(functions.XInternAtom, "XInternAtom");
            library.load(functions.XGetWindowProperty, "XGetWindowProperty");
            library.load(functions.XFree, "XFree");
            library.load(functions.XSetErrorHandler, "XSetErrorHandler");
            library.load(functions.XSetIOErrorHandler, "XSetIOErrorHandler");
            library.load(functions.XGetErrorText, "XGetErrorText");
            library.load(functions.XPutBackEvent, "XPutBackEvent");
            library.load(functions.XSync, "XSync");
        } catch (const lang::Error&) {
            // Pointers loaded before the throw stay set in the table, but callers get null, not a
            // half-filled table.
            return nullptr;
        }
        return &functions;
    }();
    return loaded;
}

}  // namespace keel
