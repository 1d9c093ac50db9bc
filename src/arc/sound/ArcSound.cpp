/*
 * Drives one reusable sound through loading, playing, pausing, ending and recycling. Loading
 * resets the object and attaches new data; playing opens a channel, whose presence is what counts
 * as playing. Each frame copies the channel's position, recomputes the proximity factor and
 * volume, and ends the playback at a set end time. That end and the channel's own completion event
 * share one path, which runs the callback and then loops or cleans up. Pausing gives up the
 * channel and keeps only the position, so resuming opens a new one.
 */
#include "arc/sound/ArcSound.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/math/ArcNewLife.h"
#include "arc/math/ArcPoint.h"
#include "arc/sound/ArcSoundGroup.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/util/ArcStringUtil.h"
#include "arc/util/LabelValuePair.h"
#include "dais/events/Event.h"
#include "dais/media/Sound.h"
#include "dais/media/SoundChannel.h"
#include "dais/media/SoundTransform.h"
#include "dais/net/URLRequest.h"
#include "lang/CallOut.h"

namespace arc {
namespace {

/// value raised to 0, then limited to 1; NaN gives 0.
double unit(double value) {
    // The argument order matters: std::max returns its first argument when the comparison with NaN
    // is false, which is how NaN becomes 0.
    return std::min(std::max(0.0, value), 1.0);
}

}  // namespace

void ArcSound::construct() {
    _alreadyPaused = false;
    _volumeAdjust = 1;
    _length = 0;
    _time = 0;
    loopTime = 0;
    ArcBasic::construct();
    reset();
}

ArcSound::~ArcSound() {
    leaveChannel();
    leaveSound();
}

// loading

std::shared_ptr<ArcSound> ArcSound::loadEmbedded(const ArcSoundAsset& asset, bool newLooped, bool newAutoDestroy,
                                                 const Callback& newOnComplete) {
    if (asset.isNull()) return self<ArcSound>();
    // The reset also clears the loop flag, auto-destroy flag and callback, so it must come before
    // init stores the new ones.
    cleanup(true);
    _sound = asset.resolve();
    return init(newLooped, newAutoDestroy, newOnComplete);
}

std::shared_ptr<ArcSound> ArcSound::loadStream(const std::string& url, bool newLooped, bool newAutoDestroy,
                                               const Callback& newOnComplete) {
    cleanup(true);
    _sound = lang::make<dais::Sound>();
    // Connected before loading begins, so the tags cannot arrive unheard.
    _id3 = _sound->connect(dais::Event::ID3, dais::listener(this, &ArcSound::gotID3));
    _sound->load(dais::URLRequest(url));
    return init(newLooped, newAutoDestroy, newOnComplete);
}

std::shared_ptr<ArcSound> ArcSound::init(bool newLooped, bool newAutoDestroy, const Callback& newOnComplete) {
    looped = newLooped;
    autoDestroy = newAutoDestroy;
    updateTransform();
    set_exists(true);
    onComplete = newOnComplete;
    _length = _sound ? _sound->get_length() : 0;
    endTime = _length;
    return self<ArcSound>();
}

void ArcSound::gotID3(dais::Event&) {
    if (!_sound) return;
    name = _sound->get_id3().songName;
    artist = _sound->get_id3().artist;
    // The tags are wanted once; later ID3 events no longer overwrite the names.
    _id3.disconnect();
}

// playback

std::shared_ptr<ArcSound> ArcSound::play(bool forceRestart, double startTime, std::optional<double> newEndTime) {
    if (!get_exists()) return self<ArcSound>();
    if (forceRestart) {
        // Also clears the paused flag, so a forced restart begins at startTime instead of
        // resuming.
        cleanup(false, true);
    } else if (_channel) {
        return self<ArcSound>();
    }
    if (_paused) {
        resume();
    } else {
        startSound(startTime);
    }
    // Replaces the end time init set; called without one, the sound plays to the end of its data.
    endTime = newEndTime;
    return self<ArcSound>();
}

// Any earlier channel must have been left first: this overwrites the pointer without stopping the
// old playback. The callers here see to it, as a paused sound has no channel either.
void ArcSound::startSound(double startTime) {
    if (!_sound) return;
    _time = startTime;
    _paused = false;
    ++_starts;
    // The volumes as they are now: a sound without a channel misses the steps that follow mute and volume changes.
    updateTransform();
    _channel = _sound->play(_time, 0, _transform);
    if (_channel) {
        listenTo(_channel);
        set_active(true);
    } else {
        // No longer existing, the sound ignores play until it is loaded again.
        set_exists(false);
        set_active(false);
    }
}

std::shared_ptr<ArcSound> ArcSound::pause() {
    if (!_channel) return self<ArcSound>();
    // Read before cleanup drops the channel; the false for resetPosition then keeps both this
    // position and the paused flag.
    _time = _channel->get_position();
    _paused = true;
    cleanup(false, false);
    return self<ArcSound>();
}

std::shared_ptr<ArcSound> ArcSound::resume() {
    if (_paused) startSound(_time);
    return self<ArcSound>();
}

std::shared_ptr<ArcSound> ArcSound::stop() {
    cleanup(autoDestroy, true);
    return self<ArcSound>();
}

void ArcSound::stopped(dais::Event&) {
    // The callback may destroy this sound or drop its last owner, so members are touched
    // afterwards only once the guard has been asked.
    lang::CallOut guard(*this);
    unsigned      startsBefore = _starts;
    onComplete.callIfSet();
    if (guard.destroyed()) return;
    // A playback the callback started (the next track of a play list, say) plays on.
    if (_starts != startsBefore && _channel) return;
    if (looped) {
        // Leaves the ended channel first; otherwise play, called without forceRestart, would see a
        // channel and return. The loop flag, loop point and end time survive this cleanup.
        cleanup(false, true);
        play(false, loopTime, endTime);
    } else {
        cleanup(autoDestroy, true);
    }
}

// life cycle

void ArcSound::cleanup(bool destroySound, bool resetPosition) {
    // The full reset already stops and rewinds, so resetPosition has no effect here.
    if (destroySound) {
        reset();
        return;
    }
    leaveChannel();
    set_active(false);
    if (resetPosition) {
        _time = 0;
        _paused = false;
    }
}

void ArcSound::kill() {
    ArcBasic::kill();
    cleanup(false, true);
}

void ArcSound::onDestroy() {
    _transform = nullptr;
    set_exists(false);
    set_active(false);
    _target = nullptr;
    name = std::nullopt;
    artist = std::nullopt;
    leaveChannel();
    leaveSound();
    onComplete = nullptr;
    ArcBasic::onDestroy();
}

void ArcSound::reset() {
    destroy();
    // A reset sound is a free one, not a destroyed one: its next use starts a life that destroy ends again.
    ArcNewLife::begin(*this);
    x = y = 0;
    _time = 0;
    _paused = false;
    _volume = 1;
    _volumeAdjust = 1;
    looped = false;
    loopTime = 0;
    endTime = 0.0;
    _target = nullptr;
    _radius = 0;
    _proximityPan = false;
    set_visible(false);
    amplitude = amplitudeLeft = amplitudeRight = 0;
    autoDestroy = false;
    // onDestroy drops the transform, and a free sound needs one again before its next volume
    // update.
    if (!_transform) _transform = lang::make<dais::SoundTransform>();
    _transform->pan = 0;
}

bool ArcSound::onRenew() {
    reset();
    return true;
}

void ArcSound::listenTo(const std::shared_ptr<dais::SoundChannel>& channel) {
    _channelComplete = channel->connect(dais::Event::SOUND_COMPLETE, dais::listener(this, &ArcSound::stopped));
}

void ArcSound::leaveChannel() {
    if (!_channel) return;
    // Disconnected before the stop, so that nothing the stop sets off can reach stopped and start
    // a loop.
    _channelComplete.disconnect();
    _channel->stop();
    _channel = nullptr;
}

void ArcSound::leaveSound() {
    if (!_sound) return;
    _id3.disconnect();
    _sound = nullptr;
}

// per frame

void ArcSound::update(double) {
    if (!_channel) return;
    _time = _channel->get_position();
    double factor = 1;
    if (_target) {
        ArcPoint* targetPosition = _target->getPosition();
        double    distance = targetPosition->distanceTo(ArcPoint::weak(x, y));
        // With radius 200, a distance of 50 gives 1 - 0.25 = 0.75, and 200 or more gives 0.
        factor = 1 - unit(distance / _radius);
        if (_proximityPan && _transform) {
            // A sound 100 pixels right of the target with radius 200 pans to 0.5; beyond the
            // radius it stays at -1 or 1.
            _transform->pan = std::clamp((x - targetPosition->get_x()) / _radius, -1.0, 1.0);
        }
        targetPosition->put();
    }
    _volumeAdjust = factor;
    updateTransform();
    // The transform's volume, as the channel plays it.
    double channelVolume = _transform ? _transform->volume : 0;
    // Dividing takes the volume back out of the level: a peak of 0.2 at volume 0.5 reads 0.4. The
    // test also keeps a muted sound from dividing by zero.
    if (_channel && channelVolume > 0) {
        amplitudeLeft = _channel->get_leftPeak() / channelVolume;
        amplitudeRight = _channel->get_rightPeak() / channelVolume;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitudeLeft = amplitudeRight = amplitude = 0;
    }
    // Tests whether an end time is set, not whether it is nonzero. This stays the last step
    // because the callback run by stopped may destroy the sound.
    if (endTime && _time >= *endTime) {
        dais::Event end(dais::Event::SOUND_COMPLETE);
        stopped(end);
    }
}

void ArcSound::updateTransform() {
    // A destroyed sound has no transform until it is loaded again; there is nothing to apply then.
    if (!_transform) return;
    const auto& front = ArcG::sound;
    double      mute = front && front->muted ? 0 : 1;
    double      global = front ? front->get_volume() : 1;
    auto        group = _group.lock();
    double      groupVolume = group ? group->get_volume() : 1;
    // Any factor at 0 silences the sound. Unmuted, with global 0.5, group 0.8, own volume 0.5 and
    // proximity 1, the result is 0.2.
    _transform->volume = mute * global * groupVolume * _volume * _volumeAdjust;
    if (_channel) _channel->set_soundTransform(_transform);
}

// focus

void ArcSound::onFocus() {
    if (!_alreadyPaused) resume();
}

void ArcSound::onFocusLost() {
    // Taken before pause sets the flag, so a sound paused before the focus was lost stays paused
    // when it returns.
    _alreadyPaused = _paused;
    pause();
}

// fades

std::shared_ptr<ArcSound> ArcSound::fadeIn(double duration, double from, double to, const TweenCallback& onComplete) {
    if (!_channel) play();
    fade(from, to, duration, onComplete);
    return self<ArcSound>();
}

std::shared_ptr<ArcSound> ArcSound::fadeOut(double duration, std::optional<double> to,
                                            const TweenCallback& onComplete) {
    fade(_volume, to.value_or(0), duration, onComplete);
    return self<ArcSound>();
}

void ArcSound::fade(double from, double to, double duration, const TweenCallback& onComplete) {
    // Two running fades would both write the volume every step.
    if (fadeTween) fadeTween->cancel();
    // The tween may outlive the sound: bound to it, the fade reaches the sound only while the sound lives.
    fadeTween = ArcTween::num(from, to, duration, TweenOptions{.onComplete = onComplete},
                              TweenFunction::bind(this, &ArcSound::volumeTween));
}

void ArcSound::volumeTween(double value) {
    set_volume(value);
}

// proximity

std::shared_ptr<ArcSound> ArcSound::proximity(double newX, double newY, const std::shared_ptr<ArcObject>& target,
                                              double radius, bool pan) {
    x = newX;
    y = newY;
    _target = target;
    _radius = radius;
    _proximityPan = pan;
    return self<ArcSound>();
}

void ArcSound::setPosition(double newX, double newY) {
    x = newX;
    y = newY;
}

double ArcSound::getActualVolume() const {
    return _volume * _volumeAdjust;
}

// properties

double ArcSound::get_pan() const {
    return _transform ? _transform->pan : 0;
}

double ArcSound::set_pan(double pan) {
    // The channel is not told here; updateTransform hands the transform over, which update does
    // each frame while playing. With proximity panning on, that update replaces this value.
    if (_transform) _transform->pan = pan;
    return pan;
}

double ArcSound::set_volume(double volume) {
    _volume = unit(volume);
    updateTransform();
    // Gives back the argument, not the stored value: 1.5 stores 1 and returns 1.5.
    return volume;
}

double ArcSound::set_time(double time) {
    if (_channel) {
        // A playing sound can only jump by opening a new channel at the new position; loop
        // settings and end time are kept.
        cleanup(false, true);
        startSound(time);
    }
    // Only resume reads this position; play on a stopped sound begins at its own startTime.
    _time = time;
    return time;
}

std::shared_ptr<ArcSoundGroup> ArcSound::set_group(const std::shared_ptr<ArcSoundGroup>& group) {
    std::shared_ptr<ArcSoundGroup> old = _group.lock();
    if (group == old) return group;
    // Stored before the groups are told, so a nested call with the same group returns at the test
    // above.
    _group = group;
    if (old) old->remove(self<ArcSound>());
    if (group) group->add(self<ArcSound>());
    // The group volume is a factor of the product, so a playing sound changes loudness at once.
    updateTransform();
    return group;
}

std::string ArcSound::toString() const {
    return ArcStringUtil::getDebugString({LabelValuePair::weak("playing", lang::Dynamic(get_playing())),
                                          LabelValuePair::weak("time", lang::Dynamic(_time)),
                                          LabelValuePair::weak("length", lang::Dynamic(_length)),
                                          LabelValuePair::weak("volume", lang::Dynamic(_volume))});
}

}  // namespace arc
