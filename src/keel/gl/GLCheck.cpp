#include <cstdio>
#include <string>

#include "keel/DisplayErrors.h"
#include "keel/Log.h"
#include "keel/gl/GL.h"

namespace keel::gl {
namespace {

// Counts the graphics errors of the process, reached only through this file.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int errorsSoFar = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const char* errorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

}  // namespace

int reportErrors(const char* text, const char* file, int line) {
    int found = 0;
    // A lost context reports errors forever; the bound keeps one call from spinning.
    for (GLenum error = glGetError(); error != GL_NO_ERROR && found < 16; error = glGetError()) {
        ++found;
        // Drawing on a window that another program destroyed fails until the program has ended: nothing to tell.
        if (DisplayErrors::windowDestroyed()) continue;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", error);
        log("gl",
            std::string(file) + ":" + std::to_string(line) + ": " + errorName(error) + " (" + code + ") in " + text);
    }
    errorsSoFar += found;
    return found;
}

int errorCount() {
    return errorsSoFar;
}

}  // namespace keel::gl
