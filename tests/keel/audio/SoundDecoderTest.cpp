/*
 * Feeds SoundDecoder::decode WAVE files built in memory and checks the samples it gives back, and
 * that damaged input gets an empty result. put16 and put32 append numbers to a string, and wave()
 * uses them to lay out a 44-byte header followed by the samples. Some tests pass that string
 * straight on; others cut or extend it at fixed byte offsets, so a change to the header's layout
 * in wave() must be carried into those offsets too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keel/audio/SoundDecoder.h"

using namespace keel;

namespace {

// Low byte first, the order WAVE uses: 1000 is 0x03E8 and goes out as E8 03.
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
    // The size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data chunk
    // head, then the samples.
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
    // The length is given because the third byte is zero and would end a C string. Eight-bit
    // samples are unsigned around 128, so 0x80 is silence and 0xFF gives (255 - 128) * 256 =
    // 32512.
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

TEST(SoundDecoder, RefusesWaveHeadersThatDeclareMoreThanTheFileHolds) {
    std::string samples(64, '\0');
    std::string hugeData = wave(1, 8000, 16, samples);
    hugeData.replace(40, 4, "\xFF\xFF\xFF\xFF");  // the data chunk claims 4 GB
    std::string longFormat = wave(1, 8000, 16, samples);
    longFormat.replace(16, 4, "\x00\x00\x01\x00");  // the format chunk claims 64 kB
    std::string dataFirst = "RIFF" + std::string("\x2C\0\0\0", 4) + "WAVEdata" + std::string("\x02\0\0\0", 4) + "xx" +
                            wave(1, 8000, 16, "").substr(12, 24);
    // A rate of -1 becomes 4294967295 in the header's unsigned field.
    const std::pair<const char*, std::string> cases[] = {
        {"rate 1", wave(1, 1, 16, samples)},      {"rate 0", wave(1, 0, 16, samples)},
        {"rate 4 GHz", wave(1, -1, 16, samples)}, {"4 GB of data", hugeData},
        {"64 kB of format", longFormat},          {"samples before the format", dataFirst},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(SoundDecoder::decode(bytes)) << name;
    // The lowest and highest rates played still decode, and a chunk of another kind before the samples is skipped.
    EXPECT_TRUE(SoundDecoder::decode(wave(1, SoundDecoder::MIN_SAMPLE_RATE, 16, samples)));
    EXPECT_TRUE(SoundDecoder::decode(wave(2, SoundDecoder::MAX_SAMPLE_RATE, 16, samples)));
    std::string withList = wave(1, 8000, 16, samples);
    // Offset 36 is where the data chunk starts. The new chunk declares 3 bytes but takes 4, since
    // RIFF pads odd chunks to an even length; the next chunk is found only if the pad byte is
    // skipped too.
    withList.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));
    EXPECT_TRUE(SoundDecoder::decode(withList));
}

}  // namespace
