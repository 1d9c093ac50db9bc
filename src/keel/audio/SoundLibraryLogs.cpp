#include "keel/audio/SoundLibraryLogs.h"

#include <cstdlib>

#include "keel/system/SharedLibrary.h"
#include "lang/Error.h"

namespace keel {
namespace {

// The sound system's report hook, as its library declares it.
using ReportHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetReportHandler = int (*)(ReportHandler handler);

void dropReport(const char*, int, const char*, int, const char*, ...) {}

/// Whether the environment named the audio library's level before the program did.
bool levelChosenByUser() {
    static const bool chosen = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
    return chosen;
}

}  // namespace

void SoundLibraryLogs::silenceAudioLibrary() {
    if (!levelChosenByUser()) setenv("ALSOFT_LOGLEVEL", "0", 0);
}

void SoundLibraryLogs::silenceSoundSystem() {
    static const bool silenced = [] {
        if (levelChosenByUser()) return false;
        // The audio library opens the sound system's library by this name: opened here first and kept open, it
        // gets this one, hook set. Without it there is nothing to quieten.
        static SharedLibrary library("libasound.so.2");
        try {
            SetReportHandler setHandler = nullptr;
            library.load(setHandler, "snd_lib_error_set_handler");
            setHandler(dropReport);
        } catch (const lang::Error&) {
            return false;
        }
        return true;
    }();
    static_cast<void>(silenced);
}

}  // namespace keel
