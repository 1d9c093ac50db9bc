#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lang/Object.h"

namespace arc {
class ArcSound;
}
namespace dais {
class Sound;
}

namespace game::helpers {

/// The game's sound effects by short name ("jump", "zap" ...): loaded ahead of use through the engine's sound
/// front end, each at its own volume, and played or stopped by name while the game's sound option is on. One bank
/// for the whole run, in `Reg::soundBank`.
class SoundBank : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.SoundBank";

    /// Loads nothing yet.
    SoundBank();

    /// The game's sound option, `Reg::soundEnabled`.
    bool get_soundOn() const;
    /// Multiplies every effect's volume; read by the next `loadSounds`.
    double soundVolume = 1.0;

    /// Loads every listed effect afresh. The sounds of an earlier load are left to the front end, which destroys
    /// them at the next state switch.
    void loadSounds();
    /// Plays the named effect from its start (`restart`: a playing one starts over; otherwise it goes on). An
    /// unknown name, or an effect the front end has meanwhile destroyed or reused for another sound, plays nothing.
    void playSound(const std::string& soundName, bool restart = true);
    /// Plays the named effect from its start, as `playSound` does, and lets it be heard to its end across state
    /// switches: a menu's confirmation switches the screen in the step after it plays, and a switch destroys the
    /// bank's effects. Once ended, the effect goes with the next switch again.
    void playSoundThroughSwitch(const std::string& soundName);
    /// Stops and rewinds the named effect, with the same rules as `playSound`.
    void stopSound(const std::string& soundName);
    /// Pauses or resumes the engine's music, when there is any.
    void pauseMusic();
    void resumeMusic();

    /// The loaded effect of that name while it is still the bank's; null otherwise.
    std::shared_ptr<arc::ArcSound> getSound(const std::string& soundName) const;

private:
    struct Loaded {
        std::shared_ptr<arc::ArcSound> sound;
        /// The data it was loaded with: the front end reuses destroyed sounds for other assets.
        std::shared_ptr<dais::Sound> data;
    };

    std::string _pathToSounds = "assets/sounds/";
    std::string _soundFormat = ".wav";
    /// A name, optionally followed by ":" and a volume of at most 1.
    std::vector<std::string>      _soundList;
    std::map<std::string, Loaded> _soundMap;
};

}  // namespace game::helpers
