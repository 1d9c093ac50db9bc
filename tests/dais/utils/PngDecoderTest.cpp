#include "dais/utils/PngDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "support/PngFile.h"

using dais::PngDecoder;

namespace {

/// What every other reader makes of a 16-bit sample: its high byte, rounded.
uint32_t roundedHighByte(uint16_t sample) {
    return (uint32_t(sample) * 255 + 32895) >> 16;
}

struct ChannelLayout {
    const char* name;
    int         colourType;
    int         channels;
};

const ChannelLayout kChannelLayouts[] = {
    {"grey", PNG_COLOR_TYPE_GRAY, 1},
    {"grey+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
    {"RGB", PNG_COLOR_TYPE_RGB, 3},
    {"RGBA", PNG_COLOR_TYPE_RGBA, 4},
};

/// 8-bit channel values of one pixel as 0xAARRGGBB: grey stands for all three colours, no alpha is opaque.
uint32_t argbOfChannels(const std::vector<uint32_t>& channels) {
    bool     grey = channels.size() <= 2;
    bool     alpha = channels.size() == 2 || channels.size() == 4;
    uint32_t red = channels[0];
    uint32_t green = grey ? red : channels[1];
    uint32_t blue = grey ? red : channels[2];
    uint32_t opacity = alpha ? channels.back() : 255;
    return opacity << 24 | red << 16 | green << 8 | blue;
}

/// The pixels a one-row image of the samples decodes to.
std::vector<uint32_t> decodedRow(const ChannelLayout& layout, int bitDepth, const std::vector<uint16_t>& samples,
                                 double gamma = 0) {
    int  width = int(samples.size()) / layout.channels;
    auto image = PngDecoder::decode(test::pngOfSamples(width, 1, layout.colourType, bitDepth, samples, gamma));
    return image ? image->pixels : std::vector<uint32_t>();
}

/// Samples for `pixels` pixels of the layout, spread over the whole 16-bit range and hitting both sides of the
/// rounding edges (0x..7F and 0x..80 low bytes).
std::vector<uint16_t> spreadSamples(const ChannelLayout& layout, int pixels) {
    const uint16_t        values[] = {183 * 257, 0x1234, 0xFF7F, 0xFF80, 0x0080, 0x007F, 0xFFFF, 0x0000,
                                      0xABCD,    0x5678, 0x8080, 0x7F7F, 0x0101, 0xFE81, 0x3C00, 0xC3FF};
    std::vector<uint16_t> samples;
    for (int i = 0; i < pixels * layout.channels; ++i) samples.push_back(values[i % std::size(values)]);
    return samples;
}

}  // namespace

TEST(PngDecoderTest, SixteenBitSamplesOfEveryLayoutReadAsTheirRoundedHighBytes) {
    // Without colour chunks and with a gAMA of sRGB's own gamma alike: both name the samples sRGB.
    for (double gamma : {0.0, 1 / 2.2}) {
        for (const auto& layout : kChannelLayouts) {
            std::vector<uint16_t> samples = spreadSamples(layout, 16);
            std::vector<uint32_t> pixels = decodedRow(layout, 16, samples, gamma);
            ASSERT_EQ(pixels.size(), 16u) << layout.name;
            for (size_t pixel = 0; pixel < pixels.size(); ++pixel) {
                std::vector<uint32_t> channels;
                for (int c = 0; c < layout.channels; ++c) {
                    channels.push_back(roundedHighByte(samples[pixel * layout.channels + c]));
                }
                EXPECT_EQ(pixels[pixel], argbOfChannels(channels))
                    << layout.name << " gamma " << gamma << " pixel " << pixel << std::hex << ": " << pixels[pixel];
            }
        }
    }
}

TEST(PngDecoderTest, EverySixteenBitGreyReadsAsItsRoundedHighByte) {
    std::vector<uint16_t> samples(65536);
    for (size_t v = 0; v < samples.size(); ++v) samples[v] = uint16_t(v);
    auto image = PngDecoder::decode(test::pngOfSamples(256, 256, PNG_COLOR_TYPE_GRAY, 16, samples));
    ASSERT_TRUE(image);
    int wrong = 0;
    for (size_t v = 0; v < samples.size(); ++v) {
        uint32_t grey = roundedHighByte(uint16_t(v));
        if (image->pixels[v] != (0xFF000000u | grey << 16 | grey << 8 | grey) && ++wrong <= 5) {
            ADD_FAILURE() << "sample " << v << " reads " << std::hex << image->pixels[v];
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PngDecoderTest, EightBitSamplesReadAsWritten) {
    for (const auto& layout : kChannelLayouts) {
        std::vector<uint16_t> samples = spreadSamples(layout, 16);
        for (auto& sample : samples) sample >>= 8;
        std::vector<uint32_t> pixels = decodedRow(layout, 8, samples);
        ASSERT_EQ(pixels.size(), 16u) << layout.name;
        for (size_t pixel = 0; pixel < pixels.size(); ++pixel) {
            std::vector<uint32_t> channels(samples.begin() + long(pixel) * layout.channels,
                                           samples.begin() + long(pixel + 1) * layout.channels);
            EXPECT_EQ(pixels[pixel], argbOfChannels(channels)) << layout.name << " pixel " << pixel;
        }
    }
}

TEST(PngDecoderTest, AnotherGammaIsAppliedAlikeAtEitherDepth) {
    // Linear samples are brightened on the way to sRGB; a 16-bit file of the same values reads as the 8-bit one.
    const ChannelLayout&  grey = kChannelLayouts[0];
    std::vector<uint16_t> eight = {0, 1, 16, 64, 128, 183, 254, 255};
    std::vector<uint16_t> sixteen;
    for (uint16_t v : eight) sixteen.push_back(uint16_t(v * 257));
    std::vector<uint32_t> fromEight = decodedRow(grey, 8, eight, 1.0);
    std::vector<uint32_t> fromSixteen = decodedRow(grey, 16, sixteen, 1.0);
    ASSERT_EQ(fromEight.size(), eight.size());
    ASSERT_EQ(fromSixteen.size(), eight.size());
    EXPECT_GT(fromEight[5] & 0xFF, 183u) << "the gamma was applied";
    for (size_t i = 0; i < eight.size(); ++i) {
        EXPECT_LE(std::abs(int(fromEight[i] & 0xFF) - int(fromSixteen[i] & 0xFF)), 1)
            << eight[i] << std::hex << ": " << fromEight[i] << " and " << fromSixteen[i];
    }
}
