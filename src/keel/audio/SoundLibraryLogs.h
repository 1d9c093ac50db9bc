#pragma once

namespace keel {

/// The sound libraries' own reports on standard error. Without a sound card the audio library and the sound
/// system below it print several lines while the device opens, before the game's one line that says sound stays
/// silent; a player can do nothing with them. Both stay quiet unless the environment names the audio library's
/// log level (ALSOFT_LOGLEVEL): whoever set it wants to read what the libraries say.
class SoundLibraryLogs {
public:
    SoundLibraryLogs() = delete;

    /// Sets the audio library's level to none, in the environment, where it reads it when its first device opens.
    /// First called on the main thread, before any other thread reads the environment; later calls change nothing.
    static void silenceAudioLibrary();
    /// Gives the sound system's library a hook that drops its reports; before the first device opens, on any
    /// thread (the library takes a millisecond to load). Once.
    static void silenceSoundSystem();
};

}  // namespace keel
