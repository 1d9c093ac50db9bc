// libFuzzer target for the sound decoders (Ogg Vorbis and WAVE): any bytes either give nothing or a sound of one or
// two channels at a played rate, whole frames, no longer than the cap. Ogg data read as a stream is taken or refused
// exactly as the whole decode takes or refuses it, and gives the same samples.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "keel/audio/SoundDecoder.h"
#include "keel/audio/StreamReader.h"
#include "keel/audio/StreamedSound.h"

namespace {

void checkStream(std::string_view bytes) {
    keel::StreamedSound::worthStreaming(bytes);
    auto whole = keel::SoundDecoder::decodeOgg(bytes);
    auto stream = keel::StreamedSound::open(bytes, nullptr);
    if (bool(whole) != bool(stream)) std::abort();
    if (!stream) return;
    const keel::PcmData& pcm = whole->pcm;
    if (stream->channels() != pcm.channels || stream->sampleRate() != pcm.sampleRate ||
        stream->frames() * size_t(pcm.channels) != pcm.samples.size()) {
        std::abort();
    }
    keel::StreamReader   reader(stream);
    std::vector<int16_t> chunk(size_t(997) * size_t(pcm.channels));
    size_t               at = 0;
    while (size_t got = reader.read(chunk.data(), 997)) {
        for (size_t i = 0; i < got * size_t(pcm.channels); ++i) {
            if (chunk[i] != pcm.samples[at + i]) std::abort();
        }
        at += got * size_t(pcm.channels);
    }
    if (at != pcm.samples.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using keel::SoundDecoder;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkStream(bytes);
    auto sound = SoundDecoder::decode(bytes);
    if (!sound) return 0;
    const keel::PcmData& pcm = sound->pcm;
    bool fits = pcm.channels >= 1 && pcm.channels <= 2 && pcm.sampleRate >= SoundDecoder::MIN_SAMPLE_RATE &&
                pcm.sampleRate <= SoundDecoder::MAX_SAMPLE_RATE && pcm.samples.size() % size_t(pcm.channels) == 0 &&
                !pcm.samples.empty() && pcm.durationMs() <= SoundDecoder::MAX_SECONDS * 1000 + 1000;
    if (!fits) std::abort();
    return 0;
}
