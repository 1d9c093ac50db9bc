/*
 * Turns a list of names and volumes into sounds kept by name, then plays or stops them on request.
 * loadSounds has to run before a name can be found; after that, playing and stopping go through
 * getSound, which hands a sound out only while it still carries the data it was loaded with. The
 * sound option silences the effect calls here, while the two music calls ignore it.
 */
#include "game/helpers/SoundBank.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "game/Reg.h"
#include "lang/Num.h"

namespace game::helpers {

// An entry without a colon, such as "land", loads at soundVolume itself.
SoundBank::SoundBank()
    : _soundList{"jump:0.6",   "zap:0.1",   "pull:1",    "hurt:1",     "points:1", "land",    "combo",
                 "tick",       "go",        "explosion", "select:0.2", "blip:0.2", "1up:1",   "powershot:0.6",
                 "charge:0.6", "powerup:1", "ghost:1",   "gameover:1", "boxdrop",  "spawnin", "respawn"} {}

bool SoundBank::get_soundOn() const {
    return Reg::soundEnabled;
}

void SoundBank::loadSounds() {
    _soundMap.clear();
    for (const std::string& entry : _soundList) {
        double      volume = soundVolume;
        std::string name = entry;
        auto        colon = entry.find(':');
        if (colon != std::string::npos) {
            // The cap applies to the listed number before it scales soundVolume: "zap:0.1" with
            // soundVolume 0.5 loads at 0.05, and "pull:1" at 0.5.
            volume *= std::min(lang::num::parseFloat(std::string_view(entry).substr(colon + 1)), 1.0);
            name = entry.substr(0, colon);
        }
        auto sound = arc::ArcG::sound->load(_pathToSounds + name + _soundFormat, volume);
        // A recycled sound keeps the flag of its earlier use, which a game reset may have ended mid-play.
        if (sound) sound->persist = false;
        // A failed load is filed too, with both pointers null, and getSound then reports it as
        // null. Holding the data here also keeps its address from being reused, so the later
        // pointer comparison stays meaningful.
        _soundMap[name] = Loaded{sound, sound ? sound->get_sound() : nullptr};
    }
}

void SoundBank::playSound(const std::string& soundName, bool restart) {
    if (!get_soundOn()) return;
    if (auto sound = getSound(soundName)) sound->play(restart, 0);
}

void SoundBank::playSoundThroughSwitch(const std::string& soundName) {
    if (!get_soundOn()) return;
    auto sound = getSound(soundName);
    if (!sound) return;
    sound->persist = true;
    arc::ArcSound* played = sound.get();
    // The callback captures a plain pointer because a shared one, stored inside the sound itself,
    // would keep the sound alive through its own member. The flag is cleared first, since
    // resetting onComplete drops the callback that is running.
    sound->onComplete = lang::Delegate<void()>::of(played, [played] {
        played->persist = false;
        played->onComplete = nullptr;
    });
    sound->play(true, 0);
}

void SoundBank::stopSound(const std::string& soundName) {
    if (!get_soundOn()) return;
    if (auto sound = getSound(soundName)) sound->stop();
}

void SoundBank::pauseMusic() {
    if (arc::ArcG::sound && arc::ArcG::sound->music) arc::ArcG::sound->music->pause();
}

void SoundBank::resumeMusic() {
    if (arc::ArcG::sound && arc::ArcG::sound->music) arc::ArcG::sound->music->resume();
}

std::shared_ptr<arc::ArcSound> SoundBank::getSound(const std::string& soundName) const {
    auto found = _soundMap.find(soundName);
    if (found == _soundMap.end()) return nullptr;
    const Loaded& loaded = found->second;
    // The data must be non-null before the comparison, or a sound with no data would match an
    // entry that never had any.
    bool          stillOurs =
        loaded.sound && loaded.data && loaded.sound->get_exists() && loaded.sound->get_sound() == loaded.data;
    return stillOurs ? loaded.sound : nullptr;
}

}  // namespace game::helpers
