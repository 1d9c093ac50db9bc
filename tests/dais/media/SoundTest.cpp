/*
 * Checks sound decoding, the asset cache and playback with time under the test's control. The
 * fixture installs a manual clock, so a channel's position moves only when a test advances it, and
 * events arrive only when a stage frame or SoundMixer::dispatchEvents runs. Playback tests
 * therefore play, advance the clock, dispatch, then check. The clock, the mixer and the asset
 * cache are shared static state, which the fixture resets before a test starts. Expected values
 * come from two short sounds of known shape and from music decoded whole for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dais/display/Stage.h"
#include "dais/events/Event.h"
#include "dais/media/Sound.h"
#include "dais/media/SoundChannel.h"
#include "dais/media/SoundMixer.h"
#include "dais/media/SoundTransform.h"
#include "dais/net/URLRequest.h"
#include "dais/utils/AssetLibrary.h"
#include "dais/utils/Assets.h"
#include "dais/utils/ByteArray.h"
#include "keel/Clock.h"
#include "keel/audio/SoundDecoder.h"

using namespace dais;

namespace {

// The engine's beep: an 80 ms square wave of 880 Hz at level 0.4, Ogg Vorbis at 22050 Hz.
const char* const BEEP = "arc/sounds/beep.ogg";
// A 771-frame square wave of 1500 Hz at level 0.4 (13107), WAVE at 22050 Hz: 34.97 ms.
const char* const BLIP = "assets/sounds/blip.wav";

// An id without bytes gives an empty string, so the null pointer is never dereferenced.
std::string assetBytes(const std::string& id) {
    auto bytes = Assets::getBytes(id);
    return bytes ? std::string(bytes->data.begin(), bytes->data.end()) : std::string();
}

/// Counts the events of one type a dispatcher receives.
struct EventCounter {
    int  count = 0;
    void onEvent(Event&) { ++count; }
    // Binds to this counter's address, so the counter must outlive the events it listens for. One
    // counter may listen to several targets; its count is then their sum.
    void listen(EventDispatcher& target, const char* type) {
        target.addEventListener(type, listener(this, &EventCounter::onEvent));
    }
};

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        keel::Clock::install(clock);
        SoundMixer::stopAll();
        // Without this, getSound could return a sound an earlier test had cached instead of
        // decoding it anew.
        Assets::cache.clear();
    }
    void TearDown() override {
        SoundMixer::stopAll();
        // Delivers events still queued, such as those of a load the test never dispatched, so that
        // they cannot arrive during the next test.
        SoundMixer::dispatchEvents();
        keel::Clock::install(nullptr);
    }

    std::shared_ptr<keel::ManualClock> clock = std::make_shared<keel::ManualClock>(1000);
};

TEST_F(SoundTest, TheWaveEffectDecodesToItsSamples) {
    auto decoded = keel::SoundDecoder::decode(assetBytes(BLIP));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pcm.channels, 1);
    EXPECT_EQ(decoded->pcm.sampleRate, 22050);
    ASSERT_EQ(decoded->pcm.frames(), 771u);
    const auto& s = decoded->pcm.samples;
    // At 149 a frame the ramp needs about 88 frames, or 4 ms, to reach 13107. Frames 100 and 102
    // below are past it and lie on either side of an edge of the wave.
    EXPECT_EQ(std::vector<int16_t>(s.begin(), s.begin() + 4), (std::vector<int16_t>{0, 149, 298, 447}))
        << "the attack ramp";
    EXPECT_EQ(s[100], -13107);
    EXPECT_EQ(s[102], 13107);

    auto sound = Assets::getSound(BLIP);
    ASSERT_TRUE(sound);
    // 771 / 22050 s is 34.97 ms, which is cut to 34 and not rounded to 35.
    EXPECT_EQ(sound->get_length(), 34) << "whole milliseconds";
}

TEST_F(SoundTest, MusicDecodesIntoOneBufferOfTheLengthItsStreamDeclares) {
    auto decoded = keel::SoundDecoder::decode(assetBytes("assets/music/Vennick - Turkish March.ogg"));
    ASSERT_TRUE(decoded);
    const auto& samples = decoded->pcm.samples;
    ASSERT_GT(samples.size(), 100000u) << "long enough to grow a buffer many times";
    // A vector grown by appending usually ends with spare capacity; equal numbers show that the
    // size was known before the samples were written.
    EXPECT_EQ(samples.capacity(), samples.size()) << "no room left over from growing";
}

TEST_F(SoundTest, TheOggBeepDecodesToAnEightyMillisecondSquareWave) {
    auto decoded = keel::SoundDecoder::decode(assetBytes(BEEP));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pcm.sampleRate, 22050);
    ASSERT_EQ(decoded->pcm.frames(), 1764u);
    const auto& s = decoded->pcm.samples;
    int         crossings = 0;
    // The tone is at 0.08 of full scale, 2621.
    for (size_t i = 200; i < 1500; ++i) {
        // The loop leaves out the first 200 and last 264 of the 1764 frames, so only the body of
        // the tone is judged. The limits are wide because lossy coding bends a square wave.
        EXPECT_GT(std::abs(s[i]), 400) << "lossy, but never near silence inside the tone, at " << i;
        EXPECT_LT(std::abs(s[i]), 4000) << i;
        if ((s[i] < 0) != (s[i - 1] < 0)) ++crossings;
    }
    // 880 Hz over 1300 frames at 22050 Hz: about 104 sign changes.
    EXPECT_NEAR(crossings, 104, 3);
    EXPECT_TRUE(decoded->tags.empty());

    auto sound = Assets::getSound(BEEP);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->get_length(), 80);
    EXPECT_EQ(sound->get_id3().songName, "");
    EXPECT_EQ(sound->get_id3().artist, "");
}

/// The Ogg file with the sample rate its first page declares changed, and that page's checksum made right again.
std::string withOggRate(std::string ogg, uint32_t rate) {
    // An Ogg page is a 27-byte header, a table of segment lengths whose count is in byte 26, and a
    // body as long as those lengths together. One segment of 30 bytes gives 27 + 1 + 30 = 58. The
    // casts matter: where char is signed, a length above 127 would be subtracted. The string must
    // hold the whole first page.
    size_t pageLength = 27 + static_cast<unsigned char>(ogg[26]);
    for (int i = 0; i < static_cast<unsigned char>(ogg[26]); ++i) pageLength += static_cast<unsigned char>(ogg[27 + i]);
    // Type, name and version take 1 + 6 + 4 bytes and the channel count one more, so with one
    // segment the rate starts at 27 + 1 + 12 = 40.
    size_t rateAt = 27 + static_cast<unsigned char>(ogg[26]) + 12;  // after the packet type, "vorbis" and version
    for (int i = 0; i < 4; ++i) ogg[rateAt + i] = char(rate >> (8 * i));
    // The checksum is defined over the page with its own field zero, so this must come before the
    // loop below.
    for (int i = 0; i < 4; ++i) ogg[22 + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < pageLength; ++i) {
        // Ogg's CRC-32 takes the highest bit first, starts at 0 and is not inverted at the end, so
        // a common zip-style CRC-32 routine would give another value.
        crc ^= uint32_t(static_cast<unsigned char>(ogg[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) ogg[22 + i] = char(crc >> (8 * i));
    return ogg;
}

TEST_F(SoundTest, AnOggSampleRateOutsideWhatIsPlayedIsRefused) {
    std::string beep = assetBytes(BEEP);
    // Writes back the rate the file already has: if this decodes, the refusals below are due to
    // the rate and not to a damaged page.
    ASSERT_TRUE(keel::SoundDecoder::decode(withOggRate(beep, 22050))) << "the checksum is made right";
    for (uint32_t rate : {1u, 100u, 999u, 1000000u})
        EXPECT_FALSE(keel::SoundDecoder::decode(withOggRate(beep, rate))) << rate;
    EXPECT_TRUE(keel::SoundDecoder::decode(withOggRate(beep, 8000)));
}

TEST_F(SoundTest, GetSoundCachesAndRefusesWhatIsNoSound) {
    auto        library = lang::make<AssetLibrary>();
    std::string blip = assetBytes(BLIP);
    // 30 bytes end before a WAVE file's RIFF header and format chunk do (12 + 8 + 16 = 36), so no
    // samples are left.
    library->addAsset("cut.wav", AssetType::SOUND, blip.substr(0, 30));
    // The signature is right and the rest is not, so a check of the first four bytes alone would
    // let it through.
    library->addAsset("noise.ogg", AssetType::MUSIC, "OggS" + std::string(500, '\x17'));
    library->addAsset("empty.wav", AssetType::SOUND, "");
    // Shows that the library itself works, so the refusals below come from the contents.
    library->addAsset("good.wav", AssetType::SOUND, blip);
    Assets::registerLibrary("soundtest", library);

    auto cached = Assets::getSound(BLIP);
    EXPECT_EQ(Assets::getSound(BLIP), cached);
    EXPECT_NE(Assets::getSound(BLIP, false), cached);
    EXPECT_TRUE(Assets::getSound("soundtest:good.wav"));
    for (const char* id : {"soundtest:cut.wav", "soundtest:noise.ogg", "soundtest:empty.wav", "assets/sounds/no.wav",
                           "assets/images/bg.png", "soundtest:missing.wav"}) {
        EXPECT_FALSE(Assets::getSound(id)) << id;
    }
}

TEST_F(SoundTest, ListGivesTheIdsOfAType) {
    auto sounds = Assets::list(AssetType::SOUND);
    auto music = Assets::list(AssetType::MUSIC);
    auto has = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_TRUE(has(sounds, BLIP));
    EXPECT_FALSE(has(sounds, BEEP));
    EXPECT_TRUE(has(music, BEEP)) << "the built-in library types by extension";
    EXPECT_FALSE(has(music, BLIP));
    EXPECT_TRUE(has(Assets::list(), BLIP));
}

TEST_F(SoundTest, AChannelAdvancesWithTheClockAndCompletesOnceFromTheFrameLoop) {
    auto         sound = Assets::getSound(BEEP);
    // Starting at 20 leaves 60 ms of the 80, which the two advances of 30 use up exactly.
    auto         channel = sound->play(20);
    EventCounter complete;
    auto         stage = lang::make<Stage>(32, 32);
    ASSERT_TRUE(channel);
    complete.listen(*channel, Event::SOUND_COMPLETE);
    EXPECT_DOUBLE_EQ(channel->get_position(), 20);
    clock->advance(30);
    EXPECT_DOUBLE_EQ(channel->get_position(), 50);
    stage->onFrame();
    EXPECT_EQ(complete.count, 0);
    clock->advance(30);
    EXPECT_EQ(complete.count, 0) << "nothing arrives outside the frame loop";
    stage->onFrame();
    EXPECT_EQ(complete.count, 1);
    EXPECT_DOUBLE_EQ(channel->get_position(), 80);
    clock->advance(100);
    stage->onFrame();
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(SoundMixer::playingChannels(), 0);
}

TEST_F(SoundTest, ALoopedChannelCompletesAfterItsLastPass) {
    auto         channel = Assets::getSound(BEEP)->play(0, 2);
    EventCounter complete;
    complete.listen(*channel, Event::SOUND_COMPLETE);
    // Dispatching after every millisecond would catch a completion wrongly sent at the end of a
    // pass, at 80 or 160 ms.
    for (int ms = 0; ms < 239; ++ms) {
        clock->advance(1);
        SoundMixer::dispatchEvents();
    }
    EXPECT_EQ(complete.count, 0) << "3 passes of 80 ms";
    clock->advance(1);
    SoundMixer::dispatchEvents();
    EXPECT_EQ(complete.count, 1);
}

TEST_F(SoundTest, AStoppedChannelNeverCompletes) {
    std::shared_ptr<SoundChannel> channel = Assets::getSound(BEEP)->play();
    EventCounter                  complete;
    complete.listen(*channel, Event::SOUND_COMPLETE);
    clock->advance(40);
    channel->stop();
    clock->advance(100);
    SoundMixer::dispatchEvents();
    EXPECT_EQ(complete.count, 0);
    EXPECT_DOUBLE_EQ(channel->get_position(), 40);
}

TEST_F(SoundTest, AChannelNobodyKeepsPlaysToItsEnd) {
    auto sound = Assets::getSound(BEEP);
    // The returned channel is dropped at once, so the mixer must keep it alive.
    sound->play();
    EXPECT_EQ(SoundMixer::playingChannels(), 1);
    clock->advance(80);
    SoundMixer::dispatchEvents();
    EXPECT_EQ(SoundMixer::playingChannels(), 0);
}

TEST_F(SoundTest, TheTransformSetsTheOutputLevels) {
    auto sound = Assets::getSound(BLIP);
    struct Case {
        double volume, pan, left, right;
    };
    // The blip's square wave is at level 0.4 from its 4th millisecond.
    for (Case c : {Case{1, 0, 0.4, 0.4}, Case{0.5, 0, 0.2, 0.2}, Case{1, -1, 0.4, 0}, Case{0.5, 0.5, 0.1, 0.2}}) {
        // Pan lowers only the side it turns away from: volume 0.5 and pan 0.5 give 0.4 * 0.5 * 0.5
        // = 0.1 on the left and 0.4 * 0.5 = 0.2 on the right.
        auto channel = sound->play(0, 0, lang::make<SoundTransform>(c.volume, c.pan));
        clock->advance(20);
        EXPECT_NEAR(channel->get_leftPeak(), c.left, 1e-4) << c.volume << " " << c.pan;
        EXPECT_NEAR(channel->get_rightPeak(), c.right, 1e-4) << c.volume << " " << c.pan;
        channel->stop();
    }
    auto channel = sound->play();
    clock->advance(20);
    channel->set_soundTransform(lang::make<SoundTransform>(0.25, 1));
    EXPECT_NEAR(channel->get_leftPeak(), 0, 1e-9);
    EXPECT_NEAR(channel->get_rightPeak(), 0.1, 1e-4);
    auto transform = channel->get_soundTransform();
    EXPECT_EQ(transform->volume, 0.25);
    EXPECT_EQ(transform->pan, 1);
}

TEST_F(SoundTest, PlayGivesNoChannelWithoutDataOrBeyondThirtyTwo) {
    EXPECT_EQ(lang::make<Sound>()->play(), nullptr);
    EXPECT_EQ(lang::make<Sound>()->get_length(), 0);
    auto                                       sound = Assets::getSound(BLIP);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    // The clock stands still here, so none of the 32 can finish and free its place.
    for (int i = 0; i < 32; ++i) channels.push_back(sound->play());
    for (const auto& channel : channels) EXPECT_TRUE(channel);
    EXPECT_EQ(sound->play(), nullptr);
    channels[0]->stop();
    EXPECT_TRUE(sound->play());
}

TEST_F(SoundTest, LoadReadsALocalFileAndReportsFromTheNextFrame) {
    std::string path = (std::filesystem::temp_directory_path() / "veltrane-sound-test.wav").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before load reads it.
    std::ofstream(path, std::ios::binary) << assetBytes(BLIP);
    auto         sound = lang::make<Sound>();
    EventCounter id3, complete, failed;
    id3.listen(*sound, Event::ID3);
    complete.listen(*sound, Event::COMPLETE);
    failed.listen(*sound, Event::IO_ERROR);
    sound->load(URLRequest("file://" + path));
    EXPECT_EQ(id3.count + complete.count, 0);
    SoundMixer::dispatchEvents();
    EXPECT_EQ(id3.count, 1);
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(sound->get_length(), 34);
    std::remove(path.c_str());

    for (const char* url : {"/no/such/file.ogg", "https://example.invalid/song.ogg"}) {
        auto other = lang::make<Sound>();
        failed.listen(*other, Event::IO_ERROR);
        other->load(URLRequest(url));
        EXPECT_EQ(other->play(), nullptr);
    }
    // Both sounds have left the test's scope, yet their errors must still arrive. A count of 2
    // also shows that the first, good load reported none.
    SoundMixer::dispatchEvents();
    EXPECT_EQ(failed.count, 2);
}

TEST_F(SoundTest, MusicStreamsWithTheLengthTagsAndLevelsOfItsWholeDecode) {
    const std::string track = "assets/music/Varnel - Te Deum.ogg";
    const std::string bytes = assetBytes(track);
    auto              decoded = keel::SoundDecoder::decode(bytes);
    ASSERT_TRUE(decoded);
    // From the asset library, streamed from the bytes built into the program; from a file, from a copy of its
    // bytes, which are gone once the load returns.
    std::string path = (std::filesystem::temp_directory_path() / "veltrane-music-test.ogg").string();
    std::ofstream(path, std::ios::binary) << bytes;
    auto loaded = lang::make<Sound>();
    loaded->load(URLRequest(path));
    std::remove(path.c_str());
    for (const auto& sound : {Assets::getSound(track), loaded}) {
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->get_length(), std::floor(decoded->pcm.durationMs()));
        EXPECT_EQ(sound->get_id3().songName, decoded->tags["TITLE"]);
        auto   channel = sound->play(20000);
        // Frame 441000. The level is the peak of the 512 frames before the position, even though
        // the channel has only just started there. Using a frame number as a sample index holds
        // only for a mono track, and the constant only for 22050 Hz.
        size_t frame = 20000 * 22050 / 1000;
        int    highest = 0;
        for (size_t i = frame - 512; i < frame; ++i)
            highest = std::max(highest, std::abs(int(decoded->pcm.samples[i])));
        ASSERT_TRUE(channel);
        EXPECT_DOUBLE_EQ(channel->get_leftPeak(), highest / 32768.0) << "the level of the samples just played";
        channel->stop();
    }
}

}  // namespace
