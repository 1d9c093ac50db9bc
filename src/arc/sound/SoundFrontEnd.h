#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/group/ArcTypedGroup.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/ArcSoundAsset.h"
#include "lang/Callback.h"
#include "lang/Object.h"
#include "lang/Shared.h"

namespace dais {
class Sound;
}

namespace arc {

class ArcSoundGroup;

/// The engine's sound service, `ArcG::sound`: a list of reusable effect sounds and one music slot, the global
/// volume and mute that every channel volume is multiplied by, the two default volume groups and the keys that
/// mute and change the volume (each change shows the volume overlay). Steps every sound once per update step,
/// pauses them on focus loss and destroys them at state switches. Starts with the volume and mute saved in the
/// engine save "arc".
class SoundFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.SoundFrontEnd";
    using Callback = ArcSound::Callback;

protected:
    friend struct lang::MakeAccess;
    /// Volume 1, empty list, the two groups, the default keys, not muted; then the saved volume and mute.
    void construct();

public:
    /// The music slot: made by the first `playMusic`, null again once `destroy` destroyed it.
    lang::Shared<ArcSound> music;
    /// When true every channel volume is 0.
    bool muted = false;
    /// Told the effective global volume (0 while muted) whenever `set_volume` or `toggleMuted` changes it; a
    /// handler that lets go of this front end lets the change finish.
    lang::Callback<void(double)> volumeHandler;
    /// Key codes whose release raises or lowers the volume by 0.1, or toggles mute; an empty list never matches.
    std::vector<int> volumeUpKeys;
    std::vector<int> volumeDownKeys;
    std::vector<int> muteKeys;
    /// Whether volume changes show the overlay.
    bool soundTrayEnabled = true;
    /// Where `playMusic` puts the music, and `load` and `play` a sound, when given no group.
    std::shared_ptr<ArcSoundGroup> defaultMusicGroup;
    std::shared_ptr<ArcSoundGroup> defaultSoundGroup;
    /// The reusable effect sounds (the music is not among them); it only grows, and free members are reused.
    std::shared_ptr<ArcTypedGroup<ArcSound>> list;

    // the loop
    /// Steps the music and the listed sounds, then handles the keys' releases: mute first, else up, else down. A
    /// completion that drops this front end lets the step finish.
    void update(double elapsed);
    /// Destroys the music and the listed sounds that are not persistent (all with `forceDestroy`); the music
    /// slot empties when its sound goes. Destroyed list sounds stay listed for reuse.
    // Not the destroy-once interface: this ends the sounds' lives, not the front end's, which goes on playing and
    // runs it again at every state switch.
    void destroy(bool forceDestroy = false);
    /// Every sound remembers whether it was paused and pauses; `onFocus` resumes the others.
    void onFocusLost();
    void onFocus();

    // making sounds
    /// A free list sound (revived) or a new one, loaded from the asset or, without one, streamed from `url`, at
    /// `volume` in `group` (default: `defaultSoundGroup`); started with `autoPlay`. Null with neither asset nor
    /// url. An id that names no sound gives a sound without data.
    std::shared_ptr<ArcSound> load(const ArcSoundAsset& asset = nullptr, double volume = 1, bool looped = false,
                                   const std::shared_ptr<ArcSoundGroup>& group = nullptr, bool autoDestroy = false,
                                   bool autoPlay = false, const std::optional<std::string>& url = std::nullopt,
                                   const Callback& onComplete = nullptr);
    /// A list sound loaded with the asset and started; without sound data (an id that names no sound) the sound
    /// is emptied and plays nothing.
    std::shared_ptr<ArcSound> play(const ArcSoundAsset& asset, double volume = 1, bool looped = false,
                                   const std::shared_ptr<ArcSoundGroup>& group = nullptr, bool autoDestroy = true,
                                   const Callback& onComplete = nullptr);
    /// Plays the asset on the music object (made once, reused for every track): persistent, never auto-destroyed,
    /// in `group` (default: `defaultMusicGroup`). A track that is playing is stopped first.
    void playMusic(const ArcSoundAsset& asset, double volume = 1, bool looped = true,
                   const std::shared_ptr<ArcSoundGroup>& group = nullptr);
    /// A list sound streamed from the address and started at once.
    std::shared_ptr<ArcSound> stream(const std::string& url, double volume = 1, bool looped = false,
                                     const std::shared_ptr<ArcSoundGroup>& group = nullptr, bool autoDestroy = true,
                                     const Callback& onComplete = nullptr);
    /// Decodes a SOUND or MUSIC asset into the asset cache; null for another id.
    std::shared_ptr<dais::Sound> cache(const std::string& id);
    /// Decodes every SOUND asset ahead of use (music is left out).
    void cacheAll();

    // volume and mute
    double get_volume() const { return _volume; }
    /// Stores the value bounded to 0..1 and returns it; a playing sound takes it up at its next step, one started
    /// later plays at it from its first sample (so does mute).
    double set_volume(double value);
    /// Unmutes, adds `amount` to the volume and shows the overlay.
    void changeVolume(double amount);
    void toggleMuted();
    /// Shows the game's volume overlay when there is one and `soundTrayEnabled`.
    void showSoundTray();
    /// Takes the saved `volume` (a number) and `mute` (a bool) of `ArcG::save` when the save holds them.
    void loadSavedPrefs();

    // all sounds
    void pause();
    void resume();
    /// Out of the default groups, then destroyed; a group of the caller's own keeps it listed.
    void destroySound(const std::shared_ptr<ArcSound>& sound);

private:
    /// The first free list sound, revived, or a new one in the list.
    std::shared_ptr<ArcSound> recycle();

    double _volume = 1;
};

}  // namespace arc
