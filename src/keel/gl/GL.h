#pragma once

// One place that pulls in the OpenGL 3.3 core entry points, and the checking macro every GL call goes through.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <type_traits>

namespace keel::gl {

/// Reads and reports every pending GL error for the call named by `text`; returns how many there were.
int reportErrors(const char* text, const char* file, int line);
/// GL errors reported since the process started (debug builds only); tests assert it does not grow.
int errorCount();

template <class F>
decltype(auto) checked(F&& call, const char* text, const char* file, int line) {
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        reportErrors(text, file, line);
    } else {
        decltype(auto) result = call();
        reportErrors(text, file, line);
        return result;
    }
}

}  // namespace keel::gl

#ifdef NDEBUG
#define KEEL_GL(call) call
#else
/// Wraps one GL call: in debug builds reports the failing call with its place; in release it is the bare call.
#define KEEL_GL(call) ::keel::gl::checked([&]() -> decltype(auto) { return call; }, #call, __FILE__, __LINE__)
#endif
