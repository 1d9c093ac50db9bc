/*
 * Turns the bytes of an Ogg or WAVE file into interleaved 16-bit samples, or counts an Ogg file's
 * frames without keeping them. `decode` picks the path by signature. Both Ogg paths run the same
 * read loop, so the count from `measureOgg` equals what `decodeOgg` delivers. The WAVE path walks
 * the chunk headers itself before SDL parses the data, then lets SDL convert the sample format and
 * channels. Failures go through `refuse`, which logs the reason and gives the empty result.
 */
#include "keel/audio/SoundDecoder.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "keel/Log.h"
#include "keel/audio/OggFile.h"

namespace keel {
namespace {

// Returning `nullopt_t` lets one helper serve functions with different optional results.
std::nullopt_t refuse(const char* kind, const std::string& reason) {
    log("audio", std::string("cannot decode ") + kind + " sound data: " + reason);
    return std::nullopt;
}

/// Reads the file's samples up to the longest sound accepted, handing them to `sink` a chunk at a time; returns the
/// frames read.
template <class Sink>
size_t readSamples(OggFile& file, Sink&& sink) {
    // Counted in frames, not samples: at 44100 Hz the hour is 158,760,000 frames, whatever the
    // channels.
    const size_t limit = static_cast<size_t>(SoundDecoder::MAX_SECONDS * file.sampleRate());
    const size_t channels = static_cast<size_t>(file.channels());
    int16_t      chunk[4096];
    size_t       frames = 0;
    while (frames < limit) {
        // A full chunk is 4096 mono or 2048 stereo frames; the last request shrinks so the total
        // never passes the limit.
        size_t got = file.read(chunk, std::min(std::size(chunk) / channels, limit - frames));
        if (got == 0) break;
        sink(chunk, got * channels);
        frames += got;
    }
    return frames;
}

// Starts at the highest byte and shifts down: 44 AC 00 00 (hex) gives 44100. The caller makes sure
// `at + size` lies within the bytes; `size` is at most 4.
uint32_t littleEndian(std::string_view bytes, size_t at, int size) {
    uint32_t value = 0;
    // Without the unsigned cast, a byte of 0x80 or more could sign-extend and overwrite the higher
    // bits.
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

/// Walks the chunks of a RIFF WAVE file before the decoder trusts them: every chunk up to the samples must lie in
/// the file, the format must name a playable rate and channels, and the samples must be there as declared.
/// Empty when the header holds.
std::string waveHeaderProblem(std::string_view bytes) {
    bool format = false;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". The condition leaves room for a
    // chunk's 8-byte header, so `left` cannot wrap below zero.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string_view id = bytes.substr(at, 4);
        size_t           size = littleEndian(bytes, at + 4, 4);
        size_t           left = bytes.size() - at - 8;
        if (size > left) {
            return "the " + std::string(id) + " chunk declares " + std::to_string(size) + " bytes; the file holds " +
                   std::to_string(left);
        }
        if (id == "fmt ") {
            if (size < 16) return "the format chunk is too short";
            // The chunk's body starts at `at + 8` with a two-byte format tag, then the channels
            // and the rate. The size check above keeps these reads inside the file.
            uint32_t channels = littleEndian(bytes, at + 10, 2), rate = littleEndian(bytes, at + 12, 4);
            if (channels == 0) return "no channel";
            if (!SoundDecoder::plausibleRate(rate)) return "a sample rate of " + std::to_string(rate) + " Hz";
            format = true;
        } else if (id == "data") {
            // The walk ends at the samples; chunks after them are not checked.
            return format ? "" : "samples before the format";
        }
        // Chunks are padded to an even length: a body of 5 bytes advances 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return format ? "no samples" : "no format";
}

}  // namespace

std::optional<DecodedSound> SoundDecoder::decode(std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return decodeOgg(bytes);
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return decodeWav(bytes);
    return refuse("unknown", "neither Ogg nor WAVE");
}

std::optional<DecodedSound> SoundDecoder::decodeOgg(std::string_view bytes) {
    OggFile file(bytes);
    if (!file.problem().empty()) return refuse("Ogg", file.problem());
    DecodedSound sound;
    PcmData&     pcm = sound.pcm;
    pcm.channels = file.channels();
    pcm.sampleRate = file.sampleRate();
    sound.tags = file.tags();
    // One buffer of the declared length: growing it as the samples come would hold the old and the new buffer at
    // once, twice the sound's size at the peak.
    size_t limit = static_cast<size_t>(MAX_SECONDS * pcm.sampleRate);
    // The declared length only sizes the buffer, capped by the limit; the frames actually read
    // decide the result.
    if (size_t declared = file.declaredFrames(); declared > 0)
        pcm.samples.reserve(std::min(limit, declared) * pcm.channels);
    readSamples(file, [&](const int16_t* samples, size_t count) {
        pcm.samples.insert(pcm.samples.end(), samples, samples + count);
    });
    if (pcm.samples.empty()) return refuse("Ogg", "no sample could be read");
    return sound;
}

std::optional<SoundLayout> SoundDecoder::measureOgg(std::string_view bytes) {
    OggFile file(bytes);
    if (!file.problem().empty()) return refuse("Ogg", file.problem());
    SoundLayout layout{file.channels(), file.sampleRate(), 0, file.tags()};
    // The sink discards the samples, so memory stays at one chunk however long the sound is.
    layout.frames = readSamples(file, [](const int16_t*, size_t) {});
    if (layout.frames == 0) return refuse("Ogg", "no sample could be read");
    return layout;
}

bool SoundDecoder::plausibleRate(long rate) {
    return rate >= MIN_SAMPLE_RATE && rate <= MAX_SAMPLE_RATE;
}

std::optional<DecodedSound> SoundDecoder::decodeWav(std::string_view bytes) {
    // Repeated from `decode` because this function can be called directly.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return refuse("WAVE", "no RIFF WAVE header");
    }
    if (std::string problem = waveHeaderProblem(bytes); !problem.empty()) return refuse("WAVE", problem);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return refuse("WAVE", SDL_GetError());
    SDL_AudioSpec layout{};
    Uint8*        data = nullptr;
    Uint32        length = 0;
    // The 1 makes SDL close `source` even when loading fails.
    if (!SDL_LoadWAV_RW(source, 1, &layout, &data, &length)) return refuse("WAVE", SDL_GetError());

    // Sounds with more than two channels are mixed down to stereo; the sample rate is kept.
    Uint8        channels = std::min<Uint8>(layout.channels, 2);
    SDL_AudioCVT convert;
    int          built =
        SDL_BuildAudioCVT(&convert, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, channels, layout.freq);
    DecodedSound sound;
    std::string  failure;
    if (built < 0 || channels == 0 || layout.freq <= 0) {
        failure = built < 0 ? SDL_GetError() : "no channel";
    } else {
        // SDL converts in place, so the buffer needs room for the largest intermediate size,
        // `len_mult` times the input.
        std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(convert.len_mult, 1));
        if (length > 0) std::memcpy(buffer.data(), data, length);
        convert.buf = buffer.data();
        convert.len = static_cast<int>(length);
        if (built == 1 && SDL_ConvertAudio(&convert) < 0) {
            failure = SDL_GetError();
        } else {
            // A `built` of 0 means the data already has the wanted layout, so its length stands
            // unchanged.
            size_t converted = built == 1 ? static_cast<size_t>(convert.len_cvt) : length;
            sound.pcm.channels = channels;
            sound.pcm.sampleRate = layout.freq;
            sound.pcm.samples.resize(converted / sizeof(int16_t));
            if (!sound.pcm.samples.empty()) {
                std::memcpy(sound.pcm.samples.data(), buffer.data(), sound.pcm.samples.size() * sizeof(int16_t));
            }
            // Drops an incomplete last frame: 5 stereo samples make 2 frames, so 4 samples remain.
            sound.pcm.samples.resize(sound.pcm.frames() * sound.pcm.channels);
        }
    }
    // Reached on success and on conversion failure alike, so SDL's buffer is released once.
    SDL_FreeWAV(data);
    if (!failure.empty()) return refuse("WAVE", failure);
    if (sound.pcm.samples.empty()) return refuse("WAVE", "no sample");
    return sound;
}

}  // namespace keel
