/*
 * Hands out sounds, steps them and applies the global volume and mute. load, play and stream take
 * an effect sound from the list through recycle, fill it and put it in a group, while playMusic
 * does the same with one separate music object. update steps the music and the list first and then
 * reads the keys, which lead to toggleMuted or changeVolume; both report the effective volume to
 * volumeHandler and show the tray. The tray's beep comes back through load, so it occupies a list
 * sound like any other effect.
 */
#include "arc/sound/SoundFrontEnd.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/input/ArcInput.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/sound/ArcSoundGroup.h"
#include "arc/sound/ArcSoundTray.h"
#include "arc/util/ArcSave.h"
#include "dais/media/Sound.h"
#include "dais/utils/Assets.h"
#include "lang/CallOut.h"

namespace arc {
namespace {

// Music ids count too, so play and cache accept either kind.
bool isSoundAsset(const std::string& id) {
    return dais::Assets::exists(id, dais::AssetType::SOUND) || dais::Assets::exists(id, dais::AssetType::MUSIC);
}

}  // namespace

void SoundFrontEnd::construct() {
    _volume = 1;
    list = lang::make<ArcTypedGroup<ArcSound>>();
    defaultSoundGroup = lang::make<ArcSoundGroup>();
    defaultMusicGroup = lang::make<ArcSoundGroup>();
    soundTrayEnabled = true;
    muteKeys = {ArcKey::ZERO, ArcKey::NUMPADZERO};
    volumeDownKeys = {ArcKey::MINUS, ArcKey::NUMPADMINUS};
    volumeUpKeys = {ArcKey::PLUS, ArcKey::NUMPADPLUS};
    muted = false;
    // Runs last, because the defaults assigned above would otherwise overwrite the restored volume
    // and mute.
    loadSavedPrefs();
}

// the loop

void SoundFrontEnd::update(double elapsed) {
    // The front end lives with the game and has no destroy of its own (its `destroy` ends sounds, not itself).
    lang::CallOut guard(*this, lang::neverDestroyed);
    // A completion may replace the music or the list, or drop this front end: the guard's step keeps what it lets
    // go of until the step ends.
    if (music && music->get_active()) music->update(elapsed);
    if (list && list->get_active()) list->update(elapsed);
    // An initial typed as 0 must not also mute.
    if (!ArcG::keys || ArcG::keys->get_typingText()) return;
    if (ArcG::keys->checkKeyArrayState(muteKeys, ArcInput::JUST_RELEASED)) {
        toggleMuted();
    } else if (ArcG::keys->checkKeyArrayState(volumeUpKeys, ArcInput::JUST_RELEASED)) {
        changeVolume(0.1);
    } else if (ArcG::keys->checkKeyArrayState(volumeDownKeys, ArcInput::JUST_RELEASED)) {
        changeVolume(-0.1);
    }
}

void SoundFrontEnd::destroy(bool forceDestroy) {
    // Persistent music keeps both its slot and its playback here unless forceDestroy is set.
    if (music && (forceDestroy || !music->persist)) {
        destroySound(music);
        music = nullptr;
    }
    if (!list) return;
    list->forEach(
        ArcTypedGroup<ArcSound>::Function::of(this, [this, forceDestroy](const std::shared_ptr<ArcSound>& sound) {
            if (forceDestroy || !sound->persist) destroySound(sound);
        }));
}

void SoundFrontEnd::destroySound(const std::shared_ptr<ArcSound>& sound) {
    if (!sound) return;
    // Both default groups are tried because the sound may be in either; remove just returns false
    // where it is not listed.
    defaultMusicGroup->remove(sound);
    defaultSoundGroup->remove(sound);
    sound->destroy();
}

void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    if (list) list->forEach([](const std::shared_ptr<ArcSound>& sound) { sound->onFocusLost(); });
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    if (list) list->forEach([](const std::shared_ptr<ArcSound>& sound) { sound->onFocus(); });
}

// making sounds

std::shared_ptr<ArcSound> SoundFrontEnd::recycle() {
    return list->recycle(&lang::Class::of<ArcSound>());
}

std::shared_ptr<ArcSound> SoundFrontEnd::load(const ArcSoundAsset& asset, double volume, bool looped,
                                              const std::shared_ptr<ArcSoundGroup>& group, bool autoDestroy,
                                              bool autoPlay, const std::optional<std::string>& url,
                                              const Callback& onComplete) {
    if (asset.isNull() && !url) return nullptr;
    auto sound = recycle();
    // The asset wins when both are given, and the url is then ignored.
    if (!asset.isNull()) {
        sound->loadEmbedded(asset, looped, autoDestroy, onComplete);
    } else {
        sound->loadStream(*url, looped, autoDestroy, onComplete);
    }
    sound->set_volume(volume);
    if (autoPlay) sound->play();
    sound->set_group(group ? group : defaultSoundGroup);
    return sound;
}

std::shared_ptr<ArcSound> SoundFrontEnd::play(const ArcSoundAsset& asset, double volume, bool looped,
                                              const std::shared_ptr<ArcSoundGroup>& group, bool autoDestroy,
                                              const Callback& onComplete) {
    ArcSoundAsset source = asset;
    // An id is resolved up front so that the isNull check below can tell whether there is data. An
    // unknown id would otherwise still count as a non-null asset, because isNull only looks at
    // whether an id is held.
    if (const auto& id = asset.assetId()) {
        source = isSoundAsset(*id) ? ArcSoundAsset(dais::Assets::getSound(*id, true)) : ArcSoundAsset(nullptr);
    }
    auto sound = recycle();
    // A killed sound is free but keeps its data: without sound data to load, empty it rather than replay that.
    if (source.isNull()) sound->cleanup(true);
    sound->loadEmbedded(source, looped, autoDestroy, onComplete);
    sound->set_volume(volume);
    sound->set_group(group ? group : defaultSoundGroup);
    return sound->play();
}

void SoundFrontEnd::playMusic(const ArcSoundAsset& asset, double volume, bool looped,
                              const std::shared_ptr<ArcSoundGroup>& group) {
    if (!music) {
        music = lang::make<ArcSound>();
    } else if (music->get_active()) {
        music->stop();
    }
    music->loadEmbedded(asset, looped, false, nullptr);
    music->set_volume(volume);
    // Makes the track survive a destroy call without forceDestroy, such as the one at a state
    // switch.
    music->persist = true;
    music->set_group(group ? group : defaultMusicGroup);
    music->play();
}

std::shared_ptr<ArcSound> SoundFrontEnd::stream(const std::string& url, double volume, bool looped,
                                                const std::shared_ptr<ArcSoundGroup>& group, bool autoDestroy,
                                                const Callback& onComplete) {
    // The null asset sends load down its url branch, and since a url is always passed, load does
    // not take its null return.
    return load(nullptr, volume, looped, group, autoDestroy, true, url, onComplete);
}

std::shared_ptr<dais::Sound> SoundFrontEnd::cache(const std::string& id) {
    return isSoundAsset(id) ? dais::Assets::getSound(id, true) : nullptr;
}

void SoundFrontEnd::cacheAll() {
    for (const auto& id : dais::Assets::list(dais::AssetType::SOUND)) cache(id);
}

// volume and mute

double SoundFrontEnd::set_volume(double value) {
    // Out of range values are clamped, so 0.95 + 0.1 becomes 1 and 0.05 - 0.1 becomes 0. A NaN
    // ends as 0, because std::max keeps its first argument when the comparison fails.
    double        bounded = std::min(std::max(0.0, value), 1.0);
    lang::CallOut guard(*this, lang::neverDestroyed);
    // The handler runs before _volume is stored, so it must use its argument: get_volume still
    // returns the previous value, and a nested set_volume would be overwritten by the store below.
    // The guard covers that store in case the handler lets go of this object. The call is made
    // even when the value stays the same.
    volumeHandler.callIfSet(muted ? 0 : bounded);
    _volume = bounded;
    return bounded;
}

void SoundFrontEnd::changeVolume(double amount) {
    lang::CallOut guard(*this, lang::neverDestroyed);
    // Cleared before set_volume, which would otherwise report 0 to the handler. From a muted 0.5,
    // raising by 0.1 reports 0.6.
    muted = false;
    set_volume(_volume + amount);
    showSoundTray();
}

void SoundFrontEnd::toggleMuted() {
    lang::CallOut guard(*this, lang::neverDestroyed);
    muted = !muted;
    // Muting leaves _volume untouched, so unmuting reports the earlier level again.
    volumeHandler.callIfSet(muted ? 0 : _volume);
    showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
    if (ArcG::game && ArcG::game->soundTray && soundTrayEnabled) ArcG::game->soundTray->show(false);
}

void SoundFrontEnd::loadSavedPrefs() {
    if (!ArcG::save) return;
    lang::Dynamic savedVolume = ArcG::save->data.get("volume");
    // Goes through set_volume, so a saved 1.7 is bounded to 1. A saved value of another kind is
    // ignored and the current volume stays.
    if (savedVolume.isNumber()) set_volume(savedVolume.asFloat());
    lang::Dynamic savedMute = ArcG::save->data.get("mute");
    // Assigned directly, without telling volumeHandler.
    if (savedMute.kind() == lang::Dynamic::Kind::Bool) muted = savedMute.asBool();
}

// all sounds

void SoundFrontEnd::pause() {
    // Sounds that are inactive or do not exist are skipped.
    if (music && music->get_exists() && music->get_active()) music->pause();
    list->forEach([](const std::shared_ptr<ArcSound>& sound) {
        if (sound->get_exists() && sound->get_active()) sound->pause();
    });
}

void SoundFrontEnd::resume() {
    // Unlike pause, this does not test for active, so inactive sounds that still exist are also
    // told to resume.
    if (music && music->get_exists()) music->resume();
    list->forEach([](const std::shared_ptr<ArcSound>& sound) {
        if (sound->get_exists()) sound->resume();
    });
}

}  // namespace arc
