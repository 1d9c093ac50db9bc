#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct OggVorbis_File;

namespace keel {

/// An Ogg Vorbis file read from memory: the layout and tags of its first link, then its samples as interleaved
/// signed 16-bit frames, from the start or from any frame. The bytes must outlive it. The samples end at the end of
/// the data, at a link of another layout, or at damage that leaves nothing more to decode.
class OggFile {
public:
    explicit OggFile(std::string_view bytes);
    ~OggFile();
    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;

    /// Empty when the file opened with a layout that is played (mono or stereo at a plausible rate); else why not.
    const std::string& problem() const { return problem_; }
    int                channels() const { return channels_; }
    int                sampleRate() const { return sampleRate_; }
    /// The Vorbis comments by upper-case name ("TITLE").
    std::map<std::string, std::string> tags() const;
    /// The length the stream declares, in frames; 0 when it declares none.
    size_t declaredFrames() const;
    /// Up to `frames` frames into `out`; fewer only where the samples end.
    size_t read(int16_t* out, size_t frames);
    /// Goes to the frame, sample-exact; false when the data cannot be sought there.
    bool seek(size_t frame);

private:
    // vorbisfile reads the bytes through these, with the file as its data source.
    static size_t readMemory(void* target, size_t size, size_t count, void* file);
    static int    seekMemory(void* file, int64_t offset, int whence);
    static long   tellMemory(void* file);

    std::string_view                bytes_;
    size_t                          position_ = 0;
    std::unique_ptr<OggVorbis_File> vorbis_;
    bool                            opened_ = false;
    bool                            ended_ = false;
    int                             lastSection_ = -1;
    int                             channels_ = 0;
    int                             sampleRate_ = 0;
    std::string                     problem_;
};

}  // namespace keel
