/*
 * Decodes an Ogg Vorbis sound held in memory into interleaved 16-bit samples, by giving vorbisfile
 * callbacks that act like a file over `bytes_` and `position_`. The constructor opens the stream
 * and checks its layout; a problem found there makes `read`, `seek` and `declaredFrames` give
 * nothing. Reading goes on from the last place until the data ends or changes layout, which sets
 * `ended_` until a seek succeeds. vorbisfile keeps the object's address for its callbacks, so the
 * object must stay where it was built.
 */
#include "keel/audio/OggFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

#include "keel/audio/SoundDecoder.h"

namespace keel {
// Follows `fread`: the result counts items, not bytes, and a short count means the end. The
// subtraction cannot wrap, because neither this nor `seekMemory` lets `position_` pass the size.
size_t OggFile::readMemory(void* target, size_t size, size_t count, void* source) {
    auto*  file = static_cast<OggFile*>(source);
    size_t wanted = size * count;
    size_t taken = std::min(wanted, file->bytes_.size() - file->position_);
    std::memcpy(target, file->bytes_.data() + file->position_, taken);
    file->position_ += taken;
    return size == 0 ? 0 : taken / size;
}

// Follows `fseek`: with 1000 bytes, -100 from the end gives 900. The very end is allowed, as
// vorbisfile goes there to learn the length; anything outside fails and leaves the position alone.
int OggFile::seekMemory(void* source, int64_t offset, int whence) {
    auto*   file = static_cast<OggFile*>(source);
    int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(file->position_)
                   : whence == SEEK_END ? static_cast<int64_t>(file->bytes_.size())
                                        : 0;
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(file->bytes_.size())) return -1;
    file->position_ = static_cast<size_t>(target);
    return 0;
}

long OggFile::tellMemory(void* source) {
    return static_cast<long>(static_cast<OggFile*>(source)->position_);
}

OggFile::OggFile(std::string_view bytes) : bytes_(bytes), vorbis_(std::make_unique<OggVorbis_File>()) {
    // No close callback, as there is no file to close.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(this, vorbis_.get(), nullptr, 0, callbacks) < 0) {
        problem_ = "not a Vorbis stream";
        return;
    }
    // Set before the layout is checked, so a stream refused below is still cleared by the
    // destructor and can still give its tags. After a failed open vorbisfile has cleaned up by
    // itself.
    opened_ = true;
    vorbis_info* info = ov_info(vorbis_.get(), -1);
    // The first problem found is the one reported, and a missing `info` must come first because
    // the other tests read it.
    problem_ = !info                                      ? "no stream layout"
               : !SoundDecoder::plausibleRate(info->rate) ? "a sample rate of " + std::to_string(info->rate) + " Hz"
               : info->channels < 1 || info->channels > 2 ? "only mono and stereo are played"
                                                          : "";
    if (!problem_.empty()) return;
    channels_ = info->channels;
    sampleRate_ = static_cast<int>(info->rate);
}

OggFile::~OggFile() {
    if (opened_) ov_clear(vorbis_.get());
}

std::map<std::string, std::string> OggFile::tags() const {
    std::map<std::string, std::string> tags;
    vorbis_comment*                    comment = opened_ ? ov_comment(vorbis_.get(), -1) : nullptr;
    if (!comment) return tags;
    for (int i = 0; i < comment->comments; ++i) {
        std::string entry(comment->user_comments[i], static_cast<size_t>(comment->comment_lengths[i]));
        auto        equals = entry.find('=');
        // An entry without an equals sign is no tag. Names are put in capitals, as Vorbis ignores
        // their case, and the first of two equal names stays: "title=A" then "TITLE=B" gives A.
        if (equals == std::string::npos) continue;
        std::string name = entry.substr(0, equals);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        tags.emplace(name, entry.substr(equals + 1));
    }
    return tags;
}

// An error from vorbisfile is negative and becomes 0. The total spans all chained streams, so
// `read` may give fewer frames if it stops at a change of layout.
size_t OggFile::declaredFrames() const {
    ogg_int64_t declared = problem_.empty() ? ov_pcm_total(vorbis_.get(), -1) : 0;
    return declared > 0 ? static_cast<size_t>(declared) : 0;
}

size_t OggFile::read(int16_t* out, size_t frames) {
    if (!problem_.empty()) return 0;
    const int    bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels_);
    size_t       done = 0;
    while (done < frames && !ended_) {
        // vorbisfile hands out whole frames, never more than asked.
        size_t wanted = std::min<size_t>((frames - done) * frameBytes, 1 << 20);
        int    section = 0;
        // Asks for signed 16-bit samples in the machine's byte order. One call may return far less
        // than wanted, hence the loop.
        long   got = ov_read(vorbis_.get(), reinterpret_cast<char*>(out + done * channels_), static_cast<int>(wanted),
                             bigEndian, 2, 1, &section);
        // A gap in the data is not the end: decoding picks up behind it.
        if (got == OV_HOLE) continue;
        if (got <= 0) {
            ended_ = true;
            break;
        }
        // A chained stream may have another layout, so it is checked whenever the section changes.
        // On a mismatch the piece just decoded is not counted.
        if (section != lastSection_) {
            vorbis_info* info = ov_info(vorbis_.get(), section);
            if (!info || info->channels != channels_ || info->rate != sampleRate_) {
                ended_ = true;
                break;
            }
            lastSection_ = section;
        }
        done += static_cast<size_t>(got) / frameBytes;
    }
    return done;
}

// `ended_` is cleared only on success, so a failed seek does not revive a sound that has ended.
bool OggFile::seek(size_t frame) {
    if (!problem_.empty() || ov_pcm_seek(vorbis_.get(), static_cast<ogg_int64_t>(frame)) != 0) return false;
    ended_ = false;
    return true;
}

}  // namespace keel
