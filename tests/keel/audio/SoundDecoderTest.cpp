#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keel/audio/SoundDecoder.h"

using namespace keel;

namespace {

void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

/// A PCM WAVE file around `data`.
std::string wave(int channels, int rate, int bits, const std::string& data) {
    std::string out = "RIFF";
    put32(out, uint32_t(36 + data.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, uint16_t(channels));
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate * channels * bits / 8));
    put16(out, uint16_t(channels * bits / 8));
    put16(out, uint16_t(bits));
    out += "data";
    put32(out, uint32_t(data.size()));
    return out + data;
}

TEST(SoundDecoder, ReadsSixteenBitWave) {
    std::string data;
    for (int16_t s : {0, 1000, -1000, 32767, -32768, 7}) put16(data, uint16_t(s));
    auto sound = SoundDecoder::decode(wave(2, 8000, 16, data));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->pcm.channels, 2);
    EXPECT_EQ(sound->pcm.sampleRate, 8000);
    EXPECT_EQ(sound->pcm.samples, (std::vector<int16_t>{0, 1000, -1000, 32767, -32768, 7}));
    EXPECT_EQ(sound->pcm.frames(), 3u);
    EXPECT_TRUE(sound->tags.empty());
}

TEST(SoundDecoder, WidensEightBitWave) {
    auto sound = SoundDecoder::decode(wave(1, 11025, 8, std::string("\x80\xFF\x00", 3)));
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->pcm.samples.size(), 3u);
    EXPECT_EQ(sound->pcm.samples[0], 0);
    EXPECT_NEAR(sound->pcm.samples[1], 32512, 1) << "the loudest 8-bit value";
    EXPECT_EQ(sound->pcm.samples[2], -32768);
}

TEST(SoundDecoder, RefusesDamagedOrForeignDataWithoutFailing) {
    std::string                    valid = wave(1, 8000, 16, std::string(64, '\0'));
    const std::vector<std::string> cases = {
        "",
        "not a sound at all",
        "OggS but nothing more",
        "RIFF\x10\0\0\0WAVE",
        valid.substr(0, 30),                      // cut inside the format chunk
        wave(1, 8000, 16, ""),                    // no sample
        wave(0, 8000, 16, std::string(8, '\0')),  // no channel
        std::string("OggS") + std::string(200, '\x5a'),
    };
    for (const auto& bytes : cases) EXPECT_FALSE(SoundDecoder::decode(bytes)) << testing::PrintToString(bytes);
}

}  // namespace
