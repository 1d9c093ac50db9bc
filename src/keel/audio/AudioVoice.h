#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace keel {

class AudioBuffer;
class AudioDevice;
class StreamFeed;
class StreamReader;

/// One playback of a buffer: from a start position, repeated `loops` more times from that position, at a volume
/// and a pan. Everything is read on the main thread: the device's own thread (if any) only mixes, and the end of
/// the playback is noticed when `finished` is asked. Dropping the voice stops it. A streamed sound is decoded into a
/// few queued chunks, refilled whenever the voice is asked about its position (every frame, by the sound mixer).
class AudioVoice {
public:
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// Milliseconds into the buffer; the end of the data once finished, the stop position once stopped.
    double position();
    /// True once the last pass has reached the end of the data; a stopped voice never finishes.
    bool finished();
    bool stopped() const { return stopped_; }
    /// Neither stopped nor finished.
    bool busy();
    /// Highest level (0..1) of the left / right output over the last few milliseconds, volume and pan applied.
    double leftPeak();
    double rightPeak();
    /// Volume from 0 (silent); pan from -1 (left only) to 1 (right only).
    void setVolumePan(double volume, double pan);
    void stop();

private:
    friend class AudioDevice;
    AudioVoice(std::shared_ptr<AudioDevice> device, std::shared_ptr<AudioBuffer> buffer, double startMs, int loops,
               double volume, double pan);
    /// False when the device could not give the voice a source.
    bool start();
    bool startStream();
    /// Follows the device's playback: restarts the next pass, notes the end.
    void refresh();
    void refreshStream();
    /// Queues chunks of the stream into the free OpenAL buffers.
    void   queueStream();
    double streamPosition();
    void   releaseStream();
    size_t startFrame() const;
    double passMs() const;
    double peak(int channel);
    /// The samples of frames `begin` to `end` of the buffer.
    const int16_t* samplesOf(size_t begin, size_t end);
    void           applyVolumePan();

    std::shared_ptr<AudioDevice> device_;
    std::shared_ptr<AudioBuffer> buffer_;
    double                       startMs_;
    int                          passesLeft_;
    double                       volume_;
    double                       pan_;
    bool                         stopped_ = false;
    bool                         finished_ = false;
    double                       stopPosition_ = 0;
    /// The silent device's playback runs from this clock reading.
    uint64_t startClock_ = 0;
    /// The OpenAL source; 0 on the silent device.
    unsigned alSource_ = 0;

    /// A chunk of the stream in an OpenAL buffer, queued on the source.
    struct Queued {
        unsigned alBuffer;
        size_t   firstFrame;
        size_t   frames;
    };
    std::unique_ptr<StreamFeed> feed_;
    std::deque<Queued>          queued_;
    std::vector<unsigned>       freeBuffers_;
    /// The frames of a streamed sound that the peaks last read, and the decoder that reads on from them.
    std::unique_ptr<StreamReader> peekReader_;
    std::vector<int16_t>          peekSamples_;
    size_t                        peekFirst_ = 0;
};

}  // namespace keel
