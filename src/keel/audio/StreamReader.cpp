/*
 * Keeps a decoder and a frame position in step over a shared sound. The position never exceeds the
 * sound's counted length, so the subtraction in `read` cannot wrap.
 */
#include "keel/audio/StreamReader.h"

#include <algorithm>

#include "keel/audio/OggFile.h"
#include "keel/audio/StreamedSound.h"

namespace keel {

StreamReader::StreamReader(std::shared_ptr<const StreamedSound> sound)
    : sound_(std::move(sound)), file_(std::make_unique<OggFile>(sound_->bytes())) {}

// Defined here because destroying the `unique_ptr` needs the complete `OggFile`, which the header
// only declares.
StreamReader::~StreamReader() = default;

bool StreamReader::seek(size_t frame) {
    frame = std::min(frame, sound_->frames());
    if (frame == position_) return true;
    // The end needs no seek: nothing is read there.
    if (frame < sound_->frames() && !file_->seek(frame)) return false;
    position_ = frame;
    return true;
}

size_t StreamReader::read(int16_t* out, size_t frames) {
    size_t got = file_->read(out, std::min(frames, sound_->frames() - position_));
    position_ += got;
    return got;
}

}  // namespace keel
