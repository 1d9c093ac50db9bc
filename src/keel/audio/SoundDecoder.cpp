#include "keel/audio/SoundDecoder.h"

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "keel/Log.h"

namespace keel {
namespace {

std::optional<DecodedSound> refuse(const char* kind, const std::string& reason) {
    log("audio", std::string("cannot decode ") + kind + " sound data: " + reason);
    return std::nullopt;
}

// vorbisfile reads the file through these, from memory.
struct MemoryFile {
    std::string_view data;
    size_t           position = 0;
};

size_t readMemory(void* target, size_t size, size_t count, void* source) {
    auto*  file = static_cast<MemoryFile*>(source);
    size_t wanted = size * count;
    size_t left = file->data.size() - file->position;
    size_t taken = std::min(wanted, left);
    std::memcpy(target, file->data.data() + file->position, taken);
    file->position += taken;
    return size == 0 ? 0 : taken / size;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto*   file = static_cast<MemoryFile*>(source);
    int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(file->position)
                   : whence == SEEK_END ? static_cast<int64_t>(file->data.size())
                                        : 0;
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(file->data.size())) return -1;
    file->position = static_cast<size_t>(target);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

void readComments(OggVorbis_File& vorbis, DecodedSound& sound) {
    vorbis_comment* comment = ov_comment(&vorbis, -1);
    if (!comment) return;
    for (int i = 0; i < comment->comments; ++i) {
        std::string entry(comment->user_comments[i], static_cast<size_t>(comment->comment_lengths[i]));
        auto        equals = entry.find('=');
        if (equals == std::string::npos) continue;
        std::string name = entry.substr(0, equals);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        sound.tags.emplace(name, entry.substr(equals + 1));
    }
}

/// Reads every sample of the first link's layout; a later link with another layout ends the sound there.
bool readSamples(OggVorbis_File& vorbis, DecodedSound& sound) {
    const size_t limit = static_cast<size_t>(SoundDecoder::MAX_SECONDS * sound.pcm.sampleRate) * sound.pcm.channels;
    const int    bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    char         chunk[8192];
    int          section = 0;
    int          firstSection = -1;
    // One buffer of the declared length: growing it as the samples come would hold the old and the new buffer at
    // once, twice the music's size at the peak.
    if (ogg_int64_t declared = ov_pcm_total(&vorbis, -1); declared > 0) {
        sound.pcm.samples.reserve(std::min(limit, static_cast<size_t>(declared) * sound.pcm.channels));
    }
    while (sound.pcm.samples.size() < limit) {
        long read = ov_read(&vorbis, chunk, sizeof chunk, bigEndian, 2, 1, &section);
        if (read == 0) break;
        if (read == OV_HOLE) continue;
        if (read < 0) return !sound.pcm.samples.empty();
        if (firstSection < 0) firstSection = section;
        if (section != firstSection) {
            vorbis_info* info = ov_info(&vorbis, section);
            if (!info || info->channels != sound.pcm.channels || info->rate != sound.pcm.sampleRate) break;
        }
        size_t count = static_cast<size_t>(read) / sizeof(int16_t);
        size_t start = sound.pcm.samples.size();
        sound.pcm.samples.resize(start + count);
        std::memcpy(sound.pcm.samples.data() + start, chunk, count * sizeof(int16_t));
    }
    // A stream cut inside a frame leaves a partial frame.
    sound.pcm.samples.resize(sound.pcm.frames() * sound.pcm.channels);
    return true;
}

uint32_t littleEndian(std::string_view bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool plausibleRate(long rate) {
    return rate >= SoundDecoder::MIN_SAMPLE_RATE && rate <= SoundDecoder::MAX_SAMPLE_RATE;
}

/// Walks the chunks of a RIFF WAVE file before the decoder trusts them: every chunk up to the samples must lie in
/// the file, the format must name a playable rate and channels, and the samples must be there as declared.
/// Empty when the header holds.
std::string waveHeaderProblem(std::string_view bytes) {
    bool format = false;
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
            uint32_t channels = littleEndian(bytes, at + 10, 2), rate = littleEndian(bytes, at + 12, 4);
            if (channels == 0) return "no channel";
            if (!plausibleRate(rate)) return "a sample rate of " + std::to_string(rate) + " Hz";
            format = true;
        } else if (id == "data") {
            return format ? "" : "samples before the format";
        }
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
    MemoryFile     file{bytes};
    ov_callbacks   callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) < 0) return refuse("Ogg", "not a Vorbis stream");
    DecodedSound sound;
    vorbis_info* info = ov_info(&vorbis, -1);
    std::string  layoutProblem = !info                        ? "no stream layout"
                                 : !plausibleRate(info->rate) ? "a sample rate of " + std::to_string(info->rate) + " Hz"
                                 : info->channels < 1 || info->channels > 2 ? "only mono and stereo are played"
                                                                            : "";
    bool         layoutOk = layoutProblem.empty();
    if (layoutOk) {
        sound.pcm.channels = info->channels;
        sound.pcm.sampleRate = static_cast<int>(info->rate);
        readComments(vorbis, sound);
    }
    bool samplesOk = layoutOk && readSamples(vorbis, sound);
    ov_clear(&vorbis);
    if (!layoutOk) return refuse("Ogg", layoutProblem);
    if (!samplesOk || sound.pcm.samples.empty()) return refuse("Ogg", "no sample could be read");
    return sound;
}

std::optional<DecodedSound> SoundDecoder::decodeWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return refuse("WAVE", "no RIFF WAVE header");
    }
    if (std::string problem = waveHeaderProblem(bytes); !problem.empty()) return refuse("WAVE", problem);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return refuse("WAVE", SDL_GetError());
    SDL_AudioSpec layout{};
    Uint8*        data = nullptr;
    Uint32        length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &layout, &data, &length)) return refuse("WAVE", SDL_GetError());

    Uint8        channels = std::min<Uint8>(layout.channels, 2);
    SDL_AudioCVT convert;
    int          built =
        SDL_BuildAudioCVT(&convert, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, channels, layout.freq);
    DecodedSound sound;
    std::string  failure;
    if (built < 0 || channels == 0 || layout.freq <= 0) {
        failure = built < 0 ? SDL_GetError() : "no channel";
    } else {
        std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(convert.len_mult, 1));
        if (length > 0) std::memcpy(buffer.data(), data, length);
        convert.buf = buffer.data();
        convert.len = static_cast<int>(length);
        if (built == 1 && SDL_ConvertAudio(&convert) < 0) {
            failure = SDL_GetError();
        } else {
            size_t converted = built == 1 ? static_cast<size_t>(convert.len_cvt) : length;
            sound.pcm.channels = channels;
            sound.pcm.sampleRate = layout.freq;
            sound.pcm.samples.resize(converted / sizeof(int16_t));
            if (!sound.pcm.samples.empty()) {
                std::memcpy(sound.pcm.samples.data(), buffer.data(), sound.pcm.samples.size() * sizeof(int16_t));
            }
            sound.pcm.samples.resize(sound.pcm.frames() * sound.pcm.channels);
        }
    }
    SDL_FreeWAV(data);
    if (!failure.empty()) return refuse("WAVE", failure);
    if (sound.pcm.samples.empty()) return refuse("WAVE", "no sample");
    return sound;
}

}  // namespace keel
