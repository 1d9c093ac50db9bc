#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keel {

/// Decoded sound: interleaved signed 16-bit samples, `channels` per frame.
struct PcmData {
    int                  channels = 0;
    int                  sampleRate = 0;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    /// Milliseconds of sound, fractional.
    double durationMs() const { return sampleRate > 0 ? static_cast<double>(frames()) * 1000.0 / sampleRate : 0; }
};

}  // namespace keel
