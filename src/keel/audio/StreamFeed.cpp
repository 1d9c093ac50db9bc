/*
 * Cuts a streamed sound into chunks, replaying it from the start frame for each loop.
 * `passesLeft_` counts the repeats still to come, and -1 marks a finished feed.
 */
#include "keel/audio/StreamFeed.h"

#include <algorithm>

#include "keel/audio/StreamedSound.h"

namespace keel {

StreamFeed::StreamFeed(std::shared_ptr<const StreamedSound> sound, size_t startFrame, int loops)
    : reader_(std::move(sound)), startFrame_(startFrame), passesLeft_(std::max(loops, 0)) {
    if (!reader_.seek(startFrame_)) passesLeft_ = -1;
}

// With 10 frames, start 4, one loop and `maxFrames` 4, the chunks hold 4, 2, 4 and 2 frames. A
// `maxFrames` of 0 ends the feed.
bool StreamFeed::next(size_t maxFrames, Chunk& chunk) {
    const auto channels = static_cast<size_t>(reader_.sound().channels());
    while (passesLeft_ >= 0 && maxFrames > 0) {
        chunk.firstFrame = reader_.position();
        chunk.samples.resize(maxFrames * channels);
        chunk.frames = reader_.read(chunk.samples.data(), maxFrames);
        chunk.samples.resize(chunk.frames * channels);
        if (chunk.frames > 0) {
            passRead_ = true;
            return true;
        }
        // A pass that gave nothing would give nothing again.
        if (!passRead_ || passesLeft_ == 0 || !reader_.seek(startFrame_)) break;
        --passesLeft_;
        passRead_ = false;
    }
    passesLeft_ = -1;
    return false;
}

}  // namespace keel
