#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "keel/audio/PcmData.h"

namespace keel {

/// A decoded sound file: its samples and its text tags (Vorbis comments by upper-case name, e.g. "TITLE").
struct DecodedSound {
    PcmData                            pcm;
    std::map<std::string, std::string> tags;
};

/// What a sound file holds, without its samples: the layout, the frames it decodes to and its tags.
struct SoundLayout {
    int                                channels = 0;
    int                                sampleRate = 0;
    size_t                             frames = 0;
    std::map<std::string, std::string> tags;
};

/// Turns sound files into samples: Ogg Vorbis through vorbisfile, RIFF WAVE through SDL (any format SDL reads,
/// converted to 16 bits). Declared sizes and rates are checked against the file before decoding. Data that cannot
/// be decoded, or holds no sample, gives null; the reason goes to the log.
class SoundDecoder {
public:
    SoundDecoder() = delete;

    /// Chooses the decoder by the data's signature ("OggS" or "RIFF....WAVE").
    static std::optional<DecodedSound> decode(std::string_view bytes);
    static std::optional<DecodedSound> decodeOgg(std::string_view bytes);
    static std::optional<DecodedSound> decodeWav(std::string_view bytes);
    /// Decodes an Ogg Vorbis file through without keeping its samples: null exactly when `decodeOgg` refuses it,
    /// else the frames `decodeOgg` would give.
    static std::optional<SoundLayout> measureOgg(std::string_view bytes);

    /// Longest sound accepted, so a damaged header cannot ask for unbounded memory: one hour.
    static constexpr double MAX_SECONDS = 3600;
    /// Sample rates played; a header declaring another is damaged (a rate of 1 would stretch a click to minutes).
    static constexpr long MIN_SAMPLE_RATE = 1000;
    static constexpr long MAX_SAMPLE_RATE = 384000;
    static bool           plausibleRate(long rate);
};

}  // namespace keel
