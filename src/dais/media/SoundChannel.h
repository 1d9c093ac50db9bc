#pragma once

#include <memory>

#include "dais/events/EventDispatcher.h"

namespace keel {
class AudioVoice;
}

namespace dais {

class SoundTransform;

/// One playback of a `Sound`. When it reaches the end of the data (after every loop) it sends "soundComplete"
/// once, on the main thread, from the frame loop (`SoundMixer::dispatchEvents`). A channel plays on when nothing
/// else holds it; `stop` ends it without the event.
class SoundChannel : public EventDispatcher {
public:
    static constexpr const char* CLASS_NAME = "dais.media.SoundChannel";

    /// Milliseconds into the sound; kept where it was once stopped or complete.
    double get_position();
    /// Output level of the left / right side, 0..1, volume and pan applied; 0 once stopped or complete.
    double get_leftPeak();
    double get_rightPeak();
    /// A new transform holding the channel's volume and pan.
    std::shared_ptr<SoundTransform> get_soundTransform() const;
    /// Takes the transform's volume and pan at once; null changes nothing.
    void set_soundTransform(const std::shared_ptr<SoundTransform>& transform);
    void stop();

protected:
    friend struct lang::MakeAccess;
    void construct(std::shared_ptr<keel::AudioVoice> voice, double volume, double pan);

private:
    friend class SoundMixer;
    /// True (once) when the playback has just reached its end.
    bool takeCompletion();

    std::shared_ptr<keel::AudioVoice> voice_;
    double                            volume_ = 1;
    double                            pan_ = 0;
    bool                              done_ = false;
};

}  // namespace dais
