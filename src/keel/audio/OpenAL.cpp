/*
 * Resolves the audio library's functions at run time and hands them out as tables of function
 * pointers. `openAL()` opens the library by name and fills its table on the first call;
 * `openALLoopback()` fills a second table through `alcGetProcAddress` taken from the first, so
 * asking for it loads the base library too. Both tables live in function-local statics and stay
 * constant once built.
 */
#include "keel/audio/OpenAL.h"

#include <string>

#include "keel/system/SharedLibrary.h"
#include "lang/Error.h"

namespace keel {
namespace {

// The compiler checks a pointer's type but not its name: `alSourcePlay` and `alSourceStop` share a
// signature, so swapped strings would still build.
OpenAL loaded() {
    SharedLibrary library("libopenal.so.1");
    OpenAL        functions;
    library.load(functions.alBufferData, "alBufferData");
    library.load(functions.alDeleteBuffers, "alDeleteBuffers");
    library.load(functions.alDeleteSources, "alDeleteSources");
    library.load(functions.alGenBuffers, "alGenBuffers");
    library.load(functions.alGenSources, "alGenSources");
    library.load(functions.alGetError, "alGetError");
    library.load(functions.alGetSourcei, "alGetSourcei");
    library.load(functions.alSource3f, "alSource3f");
    library.load(functions.alSourcePlay, "alSourcePlay");
    library.load(functions.alSourceQueueBuffers, "alSourceQueueBuffers");
    library.load(functions.alSourceRewind, "alSourceRewind");
    library.load(functions.alSourceStop, "alSourceStop");
    library.load(functions.alSourceUnqueueBuffers, "alSourceUnqueueBuffers");
    library.load(functions.alSourcef, "alSourcef");
    library.load(functions.alSourcei, "alSourcei");
    library.load(functions.alcCloseDevice, "alcCloseDevice");
    library.load(functions.alcCreateContext, "alcCreateContext");
    library.load(functions.alcDestroyContext, "alcDestroyContext");
    library.load(functions.alcGetCurrentContext, "alcGetCurrentContext");
    library.load(functions.alcGetProcAddress, "alcGetProcAddress");
    library.load(functions.alcGetString, "alcGetString");
    library.load(functions.alcMakeContextCurrent, "alcMakeContextCurrent");
    library.load(functions.alcOpenDevice, "alcOpenDevice");
    return functions;
}

template <class Function>
void lookUp(Function& function, const char* name) {
    // The null device asks for the function without an open device, so this works before one
    // exists. The cast takes its type from the member passed in.
    function = reinterpret_cast<Function>(openAL().alcGetProcAddress(nullptr, name));
    if (!function) throw lang::Error(std::string("The audio library has no ") + name);
}

OpenALLoopback loadedLoopback() {
    OpenALLoopback functions;
    lookUp(functions.alcLoopbackOpenDeviceSOFT, "alcLoopbackOpenDeviceSOFT");
    lookUp(functions.alcIsRenderFormatSupportedSOFT, "alcIsRenderFormatSupportedSOFT");
    lookUp(functions.alcRenderSamplesSOFT, "alcRenderSamplesSOFT");
    return functions;
}

}  // namespace

const OpenAL& openAL() {
    // Initialisation of a local static is thread-safe, and one that throws is tried again on the
    // next call.
    static const OpenAL functions = loaded();
    return functions;
}

const OpenALLoopback& openALLoopback() {
    static const OpenALLoopback functions = loadedLoopback();
    return functions;
}

}  // namespace keel
