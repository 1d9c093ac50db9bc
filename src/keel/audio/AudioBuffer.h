#pragma once

#include <memory>

#include "keel/audio/PcmData.h"

namespace keel {

class AudioDevice;

/// Samples handed to an audio device once, to be played by any number of voices. Keeps the device open while it
/// lives.
class AudioBuffer {
public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    const PcmData& pcm() const { return pcm_; }
    /// Milliseconds of sound, fractional.
    double durationMs() const { return pcm_.durationMs(); }

private:
    friend class AudioDevice;
    friend class AudioVoice;
    AudioBuffer(std::shared_ptr<AudioDevice> device, PcmData pcm);

    std::shared_ptr<AudioDevice> device_;
    PcmData                      pcm_;
    /// The OpenAL buffer; 0 on the silent device.
    unsigned alBuffer_ = 0;
};

}  // namespace keel
