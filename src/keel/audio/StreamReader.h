#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace keel {

class OggFile;
class StreamedSound;

/// A decoder of its own over a streamed sound: reads its frames in order from any frame on, ending where the whole
/// decode of the sound ends.
class StreamReader {
public:
    explicit StreamReader(std::shared_ptr<const StreamedSound> sound);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    const StreamedSound& sound() const { return *sound_; }
    /// The frame the next read starts at.
    size_t position() const { return position_; }
    /// Moves to the frame (at most the end); false, and nothing moved, when the data cannot be sought.
    bool seek(size_t frame);
    /// Up to `frames` interleaved frames into `out`; fewer only at the end of the sound (or where damage ends it).
    size_t read(int16_t* out, size_t frames);

private:
    std::shared_ptr<const StreamedSound> sound_;
    std::unique_ptr<OggFile>             file_;
    size_t                               position_ = 0;
};

}  // namespace keel
