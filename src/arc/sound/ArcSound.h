#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/ArcBasic.h"
#include "arc/sound/ArcSoundAsset.h"
#include "arc/tweens/TweenOptions.h"
#include "lang/Callback.h"
#include "lang/Connection.h"
#include "lang/Shared.h"

namespace dais {
class Event;
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace dais

namespace arc {

class ArcObject;
class ArcSoundGroup;
class ArcTween;

/// One playable sound: an effect, a sound streamed from an address, or the music. On top of the platform's sound
/// data and channel it pauses and resumes at the same position, loops from a loop point, ends at an optional end
/// time, and plays at the product of mute, global volume, group volume, its own volume and its distance from a
/// target object. Made and recycled by the sound front end (`ArcG::sound`). Times are milliseconds.
class ArcSound : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcSound";
    using Callback = lang::Callback<void()>;

protected:
    friend struct lang::MakeAccess;
    /// A free sound: not existing, not active, not visible; volume 1, pan 0.
    void construct();
    /// A destroyed sound is whole again once reset, so the sound list hands it out anew.
    bool onRenew() override;

public:
    /// Leaves the channel and the sound data it listens to.
    ~ArcSound() override;

    // position in the world, read by the proximity factor only
    double x = 0;
    double y = 0;

    /// Spared by the front end's clean-up at a state switch; the music is persistent.
    bool persist = false;
    /// Song name and artist of a streamed sound's tags; null until they are read, and after destroy.
    std::optional<std::string> name;
    std::optional<std::string> artist;
    /// The channel's peak levels divided by the channel volume, refreshed by every update; 0 while silent.
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    /// When a playback ends without looping, or on stop, the sound is reset and free for reuse.
    bool autoDestroy = false;
    /// Called every time a playback reaches its end, before any looping; one that destroys this sound ends the
    /// playback's end there, one that drops it lets that end finish (loop or stop) before the sound goes.
    Callback onComplete;
    /// Restart at `loopTime` whenever the end is reached.
    bool   looped = false;
    double loopTime = 0;
    /// When set, the playback counts as ended once the position reaches it.
    std::optional<double> endTime = 0.0;
    /// The number tween of the last fade; kept after it ended.
    lang::Shared<ArcTween> fadeTween;

    // loading; each returns this sound
    /// Sound data, a class of sound data, or a SOUND or MUSIC asset id; anything else loads no data. A null asset
    /// changes nothing.
    std::shared_ptr<ArcSound> loadEmbedded(const ArcSoundAsset& asset, bool looped = false, bool autoDestroy = false,
                                           const Callback& onComplete = nullptr);
    /// Sound data read from an address; its tags fill `name` and `artist` once read.
    std::shared_ptr<ArcSound> loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                                         const Callback& onComplete = nullptr);
    /// The step both loaders end with: flags, volume, existence, callback, length and end time.
    std::shared_ptr<ArcSound> init(bool looped = false, bool autoDestroy = false, const Callback& onComplete = nullptr);

    // playback; each returns this sound
    /// Starts at `startTime`; a paused sound resumes where it was instead. A playing sound goes on unless
    /// `forceRestart`. `endTime` becomes the end time (none: no end time).
    std::shared_ptr<ArcSound> play(bool forceRestart = false, double startTime = 0,
                                   std::optional<double> endTime = std::nullopt);
    std::shared_ptr<ArcSound> pause();
    std::shared_ptr<ArcSound> resume();
    /// Stops and rewinds; with `autoDestroy` the sound is reset and free.
    std::shared_ptr<ArcSound> stop();

    // life cycle
    /// Not alive, not existing, stopped and rewound; the data stays loaded.
    void kill() override;
    /// Drops data, channel, transform, target and callback; safe to call twice.
    void onDestroy() override;
    /// `destroy`, then the start values (a fresh transform); `persist`, `group` and the fade are kept.
    void reset();
    /// Stops the playback (and rewinds with `resetPosition`); `destroySound` resets the whole sound instead.
    void cleanup(bool destroySound, bool resetPosition = true);
    /// Starts the platform playback at `startTime`, at the volume that mute, global, group and own volume give now
    /// (heard so from its first sample); without a channel the sound becomes free.
    void startSound(double startTime);
    /// The end of a playback: the "soundComplete" listener, also run by `update` at the end time.
    void stopped(dais::Event& event);

    // per frame
    /// Follows the channel's position, applies proximity and volume, reads the amplitudes, ends at the end time.
    void update(double elapsed) override;
    /// Hands the channel the product of mute, global, group, own volume and proximity factor.
    void updateTransform();

    // focus
    void onFocus();
    void onFocusLost();

    // fades: number tweens of the global tween manager; durations in seconds
    /// Starts the sound when it has no channel (a paused one resumes), then moves its volume from `from` to `to`.
    /// The callback receives the finished tween. Returns this sound.
    std::shared_ptr<ArcSound> fadeIn(double duration = 1, double from = 0, double to = 1,
                                     const TweenCallback& onComplete = nullptr);
    /// Moves the volume from where it is to `to` (none: 0); the sound plays on at the volume reached.
    std::shared_ptr<ArcSound> fadeOut(double duration = 1, std::optional<double> to = 0.0,
                                      const TweenCallback& onComplete = nullptr);
    /// What a fade calls with each new value: `set_volume`.
    void volumeTween(double value);

    // proximity
    /// Full volume at the target's position, falling linearly to 0 at `radius` pixels; with `pan` also panned by
    /// the horizontal offset. Takes effect at the next update. Returns this sound.
    std::shared_ptr<ArcSound> proximity(double x, double y, const std::shared_ptr<ArcObject>& target, double radius,
                                        bool pan = true);
    void                      setPosition(double x = 0, double y = 0);
    /// Own volume times the proximity factor.
    double getActualVolume() const;

    // properties
    /// The transform's pan; 0 without a transform.
    double get_pan() const;
    double set_pan(double pan);
    /// True exactly while a channel plays.
    bool   get_playing() const { return _channel != nullptr; }
    double get_volume() const { return _volume; }
    /// Stores the value bounded to 0..1; returns the value given.
    double set_volume(double volume);
    double get_time() const { return _time; }
    /// Jumps a playing sound to `time`; a stopped or paused one only takes the position.
    double set_time(double time);
    double get_length() const { return _length; }
    /// The sound's volume group; a group nothing else holds is let go (its members do not keep it).
    std::shared_ptr<ArcSoundGroup> get_group() const { return _group.lock(); }
    /// Moves the sound into the group (null: none), out of any other.
    std::shared_ptr<ArcSoundGroup> set_group(const std::shared_ptr<ArcSoundGroup>& group);

    /// The "id3" listener of a streamed sound.
    void gotID3(dais::Event& event);
    /// "(playing: false | time: 0 | length: 0 | volume: 1)".
    std::string toString() const override;

    // read by tests and the front end
    const std::shared_ptr<dais::Sound>&          get_sound() const { return _sound; }
    const std::shared_ptr<dais::SoundChannel>&   get_channel() const { return _channel; }
    const std::shared_ptr<dais::SoundTransform>& get_transform() const { return _transform; }
    bool                                         get_paused() const { return _paused; }

private:
    /// A new fade of the volume; an earlier fade is cancelled first.
    void fade(double from, double to, double duration, const TweenCallback& onComplete);
    void listenTo(const std::shared_ptr<dais::SoundChannel>& channel);
    void leaveChannel();
    void leaveSound();

    std::weak_ptr<ArcSoundGroup>        _group;
    std::shared_ptr<dais::Sound>        _sound;
    std::shared_ptr<dais::SoundChannel> _channel;
    /// The sound's "id3" and the channel's "soundComplete" listeners; cut when they are left or with the sound.
    lang::Connection                      _id3;
    lang::Connection                      _channelComplete;
    std::shared_ptr<dais::SoundTransform> _transform;
    bool                                  _paused = false;
    double                                _volume = 1;
    double                                _time = 0;
    double                                _length = 0;
    double                                _volumeAdjust = 1;
    lang::Shared<ArcObject>               _target;
    double                                _radius = 0;
    bool                                  _proximityPan = false;
    bool                                  _alreadyPaused = false;
    /// Counts the playbacks started, so `stopped` sees when `onComplete` began a new one.
    unsigned _starts = 0;
};

}  // namespace arc
