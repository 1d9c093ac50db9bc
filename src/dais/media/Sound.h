#pragma once

#include <memory>
#include <string_view>

#include "dais/events/EventDispatcher.h"
#include "dais/media/ID3Info.h"

namespace keel {
class AudioBuffer;
}

namespace dais {

class SoundChannel;
class SoundTransform;
struct URLRequest;

/// Sound data (Ogg Vorbis or WAVE) on the program's audio device, ready to be played any number of times: decoded
/// whole, or, for long Ogg Vorbis sound (music), kept encoded and decoded as it plays.
class Sound : public EventDispatcher {
public:
    static constexpr const char* CLASS_NAME = "dais.media.Sound";

    /// A sound of the bytes of an Ogg Vorbis or WAVE file; null when they cannot be decoded (reason on stderr).
    /// `lasting`: the bytes stay valid as long as the program runs (a file built into it), so a long sound streams
    /// from them instead of from a copy.
    static std::shared_ptr<Sound> fromBytes(std::string_view bytes, bool lasting = false);

    /// Reads the sound file the request names (a path or a "file://" address): on success its data replaces this
    /// sound's and "id3" then "complete" follow; otherwise "ioError". The events come from the next frame.
    void load(const URLRequest& request);
    /// Starts a playback at `startTime` ms, repeated `loops` more times from there, with the transform's volume and
    /// pan (full volume, centred without one). Null when nothing is loaded or every channel is in use.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                       const std::shared_ptr<SoundTransform>& transform = nullptr);
    /// Whole milliseconds of sound; 0 with nothing loaded.
    double         get_length() const;
    const ID3Info& get_id3() const { return id3_; }

private:
    /// Decodes and uploads; false (and nothing changed) when that fails.
    bool takeData(std::string_view bytes, bool lasting);

    std::shared_ptr<keel::AudioBuffer> buffer_;
    ID3Info                            id3_;
};

}  // namespace dais
