#include "keel/system/SharedLibrary.h"

#include <dlfcn.h>

#include "lang/Error.h"

namespace keel {

void* SharedLibrary::function(const char* name) {
    if (!handle_) {
        // Every function is bound at once: a missing one fails here, not in the middle of a drawing.
        handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* reason = dlerror();
            throw lang::Error("The library " + file_ + " could not be loaded: " + (reason ? reason : "unknown reason"));
        }
    }
    void* address = dlsym(handle_, name);
    if (!address) throw lang::Error("The library " + file_ + " has no function " + name);
    return address;
}

}  // namespace keel
