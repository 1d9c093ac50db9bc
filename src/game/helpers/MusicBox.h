#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/helpers/Modes.h"
#include "lang/Object.h"

namespace game::helpers {

/// The game's music player: a play list of the embedded tracks and a mode, playing one track at a time on the
/// engine's music slot. Nothing plays while the game's sound option is off.
class MusicBox : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.MusicBox";

    /// Made on first use with the six tracks and mode `single`.
    static std::shared_ptr<MusicBox> get_instance();
    /// Forgets the instance (at a fresh start); the next get_instance makes a new one.
    static void destroyInstance();

    /// `loadDefaults`: the six tracks; otherwise no list until the first `addToPlaylist`.
    explicit MusicBox(bool loadDefaults = true);

    /// The asset path of the track last started; empty after `stopMusic` and once the engine's music is gone
    /// (a game reset destroys it), so the next `playTrack` starts the track again.
    std::string currentTrack;
    /// 1-based position of the current track in the list; 0 when it is not in the list.
    int currentTrackNum = 1;
    /// When false, `play` does nothing.
    bool musicEnabled = true;

    double get_volume() const { return volume; }
    /// At most 1; applies to tracks started from now on.
    double set_volume(double value);
    Modes  get_mode() const { return _mode; }
    /// A track already playing keeps the looping it was started with.
    void setMode(Modes mode);
    /// The play list, in order.
    const std::vector<std::string>& get_playList() const { return _playList ? *_playList : noTracks(); }

    /// False (and nothing changes) when the track is already listed.
    bool addToPlaylist(const std::string& track);
    void play(const std::string& track);
    /// `play` unless the track is the one playing (`force` plays it again from the start).
    void playTrack(const std::string& track, bool force = false);
    void playCurrentTrack();
    void playFromBeginning();
    void playNextTrack();
    void playPreviousTrack();
    /// A random track other than the current one; nothing with fewer than two tracks.
    void playRandomTrack();
    /// The end of a track, by mode.
    void handleTrackEnd();
    /// Kills the engine's music and forgets the current track.
    void stopMusic();

private:
    // Made on first use; a fresh start forgets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<MusicBox> _instance;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    static const std::vector<std::string>& noTracks();
    size_t                                 length() const { return get_playList().size(); }

    std::optional<std::vector<std::string>> _playList;
    Modes                                   _mode = Modes::single;
    double                                  volume = 1.0;
};

}  // namespace game::helpers
