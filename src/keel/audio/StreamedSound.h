#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keel {

/// A long Ogg Vorbis sound kept encoded and decoded as it plays (by a `StreamReader` each), instead of being held
/// as samples: a minute of music is megabytes of samples and only a few hundred kilobytes encoded. Its length is
/// counted once, by decoding it through, so it is exactly what the whole decode gives.
class StreamedSound {
public:
    /// Decoded size, in bytes of samples, from which Ogg data streams.
    static constexpr size_t STREAM_BYTES = 1 << 20;

    /// Whether the data looks like Ogg Vorbis that declares at least STREAM_BYTES of samples.
    static bool worthStreaming(std::string_view bytes);
    /// Null when `SoundDecoder::decodeOgg` would refuse the data. `owner` keeps the bytes alive; null when they live
    /// as long as the program (a file built into it).
    static std::shared_ptr<const StreamedSound> open(std::string_view bytes, std::shared_ptr<const std::string> owner);
    /// Counts the lengths of `sounds`, bytes that live as long as the program, one after another on a thread of its
    /// own: an `open` of them without an owner then takes the count (waiting for it if need be) instead of decoding
    /// a whole track while a frame waits. Sounds already given are skipped. Where no thread can start, `open` counts
    /// them itself.
    static void measureAhead(const std::vector<std::string_view>& sounds);

    int                                       channels() const { return channels_; }
    int                                       sampleRate() const { return sampleRate_; }
    size_t                                    frames() const { return frames_; }
    const std::map<std::string, std::string>& tags() const { return tags_; }
    std::string_view                          bytes() const { return bytes_; }

private:
    StreamedSound() = default;

    std::string_view                   bytes_;
    std::shared_ptr<const std::string> owner_;
    int                                channels_ = 0;
    int                                sampleRate_ = 0;
    size_t                             frames_ = 0;
    std::map<std::string, std::string> tags_;
};

}  // namespace keel
