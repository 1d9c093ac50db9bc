// libFuzzer target for the sound decoders (Ogg Vorbis and WAVE): any bytes either give nothing or a sound of one or
// two channels at a played rate, whole frames, no longer than the cap.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "keel/audio/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using keel::SoundDecoder;
    auto sound = SoundDecoder::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!sound) return 0;
    const keel::PcmData& pcm = sound->pcm;
    bool fits = pcm.channels >= 1 && pcm.channels <= 2 && pcm.sampleRate >= SoundDecoder::MIN_SAMPLE_RATE &&
                pcm.sampleRate <= SoundDecoder::MAX_SAMPLE_RATE && pcm.samples.size() % size_t(pcm.channels) == 0 &&
                !pcm.samples.empty() && pcm.durationMs() <= SoundDecoder::MAX_SECONDS * 1000 + 1000;
    if (!fits) std::abort();
    return 0;
}
