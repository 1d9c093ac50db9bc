#pragma once

#include <memory>
#include <string>

namespace dais {

class EventDispatcher;
class SoundChannel;

/// The main-thread side of sound: holds the channels that play (so a playback nobody keeps plays to its end)
/// and delivers the sound events. The stage calls `dispatchEvents` at the start of every frame.
class SoundMixer {
public:
    SoundMixer() = delete;

    /// Sends "soundComplete" on every channel that has reached its end, then the events of sounds that loaded.
    static void dispatchEvents();
    /// Stops every playing channel; none sends "soundComplete".
    static void stopAll();
    /// Channels playing now.
    static int playingChannels();

private:
    friend class SoundChannel;
    friend class Sound;
    static void addPlaying(const std::shared_ptr<SoundChannel>& channel);
    static void removePlaying(const SoundChannel* channel);
    /// Queues an event of that type for the target, sent by the next `dispatchEvents`.
    static void post(const std::shared_ptr<EventDispatcher>& target, const std::string& type);
};

}  // namespace dais
