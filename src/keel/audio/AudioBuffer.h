#pragma once

#include <cstddef>
#include <memory>

#include "keel/audio/PcmData.h"

namespace keel {

class AudioDevice;
class StreamedSound;

/// Sound handed to an audio device once, to be played by any number of voices: samples held whole, or a streamed
/// sound that each voice decodes as it plays. Keeps the device open while it lives.
class AudioBuffer {
public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    /// The samples held whole; empty for a streamed sound.
    const PcmData&                              pcm() const { return pcm_; }
    const std::shared_ptr<const StreamedSound>& stream() const { return stream_; }
    int                                         channels() const;
    int                                         sampleRate() const;
    size_t                                      frames() const;
    /// Milliseconds of sound, fractional.
    double durationMs() const;

private:
    friend class AudioDevice;
    friend class AudioVoice;
    AudioBuffer(std::shared_ptr<AudioDevice> device, PcmData pcm);
    AudioBuffer(std::shared_ptr<AudioDevice> device, std::shared_ptr<const StreamedSound> stream);

    std::shared_ptr<AudioDevice>         device_;
    PcmData                              pcm_;
    std::shared_ptr<const StreamedSound> stream_;
    /// The OpenAL buffer of samples held whole; 0 on the silent device and for a streamed sound.
    unsigned alBuffer_ = 0;
};

}  // namespace keel
