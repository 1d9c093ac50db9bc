#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "keel/audio/StreamReader.h"

namespace keel {

class StreamedSound;

/// What a streamed playback hands the device, in order: the frames from the start frame to the end of the sound,
/// then from the start frame again for each loop, in chunks that never run past the end of a pass.
class StreamFeed {
public:
    struct Chunk {
        /// The sound's frame the chunk starts at.
        size_t               firstFrame = 0;
        size_t               frames = 0;
        std::vector<int16_t> samples;
    };

    StreamFeed(std::shared_ptr<const StreamedSound> sound, size_t startFrame, int loops);

    /// The next chunk, of at most `maxFrames` frames; false once every pass is handed out.
    bool next(size_t maxFrames, Chunk& chunk);

private:
    StreamReader reader_;
    size_t       startFrame_;
    int          passesLeft_;
    bool         passRead_ = false;
};

}  // namespace keel
