/*
 * Holds sound that is decoded piece by piece against the same file decoded whole, which serves as
 * the yardstick throughout. The StreamedMusic fixture keeps one track's bytes and its whole decode
 * for the suite and opens a new stream for each test; the frames that StreamReader and StreamFeed
 * take from it must match sample for sample. StreamedVoice builds on that fixture and plays a
 * streamed and a held buffer side by side on a silent device, with a manual clock so that both see
 * the same moments. The OpenAL test runs in real time and therefore checks only bounds and states.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "keel/Clock.h"
#include "keel/audio/AudioBuffer.h"
#include "keel/audio/AudioDevice.h"
#include "keel/audio/AudioVoice.h"
#include "keel/audio/SoundDecoder.h"
#include "keel/audio/StreamFeed.h"
#include "keel/audio/StreamReader.h"
#include "keel/audio/StreamedSound.h"

using namespace keel;

namespace {

// The path is relative to the source tree. A file that can't be opened gives an empty string, not
// an error.
std::string fileBytes(const std::string& path) {
    std::ifstream      file(std::string(VELTRANE_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// A track of the game's music (mono, 22050 Hz, 69 s), streamed and decoded whole.
class StreamedMusic : public testing::Test {
protected:
    // Runs once per suite, so the long decode isn't repeated for each test. StreamedVoice inherits
    // it and runs it again for itself; the two suites don't overlap, so each deletes its pair
    // before the next one is made.
    static void SetUpTestSuite() {
        bytes = new std::string(fileBytes("assets/music/Vennick - Turkish March.ogg"));
        whole = new PcmData(SoundDecoder::decodeOgg(*bytes)->pcm);
    }
    static void TearDownTestSuite() {
        delete bytes;
        delete whole;
    }

    /// The whole decode's frames from `first` to the end, once for each pass.
    static std::vector<int16_t> passes(size_t first, int count) {
        // Frame numbers serve directly as sample indexes here, which holds only because the track
        // is mono.
        std::vector<int16_t> expected;
        for (int i = 0; i < count; ++i)
            expected.insert(expected.end(), whole->samples.begin() + first, whole->samples.end());
        return expected;
    }

    static std::string*                  bytes;
    static PcmData*                      whole;
    // Opened while the fixture is constructed, after SetUpTestSuite has filled `bytes`, so no test
    // inherits another's stream.
    std::shared_ptr<const StreamedSound> stream = StreamedSound::open(*bytes, nullptr);
};
std::string* StreamedMusic::bytes = nullptr;
PcmData*     StreamedMusic::whole = nullptr;

TEST_F(StreamedMusic, IsAsLongAsTheWholeDecodeAndCarriesItsLayoutAndTags) {
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(StreamedSound::worthStreaming(*bytes));
    EXPECT_EQ(stream->frames(), whole->frames());
    EXPECT_EQ(stream->channels(), 1);
    EXPECT_EQ(stream->sampleRate(), 22050);
    EXPECT_EQ(stream->tags(), SoundDecoder::decodeOgg(*bytes)->tags);
}

TEST_F(StreamedMusic, AReaderGivesTheWholeDecodesFramesFromAnyFrame) {
    StreamReader reader(stream);
    const size_t frames = whole->frames();
    // The positions cover both sides of 8192, the chunk size used for feeding below, and a short
    // read: from frames - 5 a request for 5000 gives 5. Half of a 69 s track lies just before
    // frame 777777, so that seek goes backwards.
    for (size_t first : {size_t(0), size_t(1), size_t(8191), size_t(8192), size_t(777777), frames / 2, frames - 5}) {
        ASSERT_TRUE(reader.seek(first)) << first;
        std::vector<int16_t> read(5000);
        size_t               got = reader.read(read.data(), read.size());
        ASSERT_EQ(got, std::min<size_t>(5000, frames - first)) << first;
        read.resize(got);
        EXPECT_EQ(read, std::vector<int16_t>(whole->samples.begin() + first, whole->samples.begin() + first + got))
            << "from frame " << first;
        EXPECT_EQ(reader.position(), first + got);
    }
    EXPECT_TRUE(reader.seek(frames));
    int16_t none[4];
    EXPECT_EQ(reader.read(none, 4), 0u) << "nothing past the end";
}

TEST_F(StreamedMusic, AFeedQueuesEveryPassFromTheLoopPointExactlyAsTheWholeDecodeHoldsIt) {
    const size_t frames = whole->frames();
    // `loops` counts the passes after the first, so 2 means three in all, each from `start` to the
    // end of the track. With 1000 frames left and chunks of at most 777, every pass needs more
    // than one chunk; with one frame left, each pass is a single frame.
    struct Case {
        size_t start;
        int    loops;
        size_t chunk;
    };
    // Loop points inside a chunk and passes that end inside one, with chunks of the voice's size and odd sizes.
    for (Case c : {Case{0, 0, 8192}, Case{12345, 2, 8192}, Case{frames - 1000, 3, 777}, Case{frames - 1, 1, 64},
                   Case{100, 1, frames}}) {
        StreamFeed           feed(stream, c.start, c.loops);
        StreamFeed::Chunk    chunk;
        std::vector<int16_t> fed;
        size_t               expectedFirst = c.start;
        while (feed.next(c.chunk, chunk)) {
            ASSERT_LE(chunk.frames, c.chunk);
            ASSERT_EQ(chunk.samples.size(), chunk.frames);
            EXPECT_EQ(chunk.firstFrame, expectedFirst) << "chunks follow each other";
            EXPECT_LE(chunk.firstFrame + chunk.frames, frames) << "no chunk runs past the end of a pass";
            fed.insert(fed.end(), chunk.samples.begin(), chunk.samples.end());
            // A chunk that ends exactly at the last frame closes a pass, and the next must begin
            // at the loop point, not at frame 0: with start 12345 the second pass begins at 12345
            // again.
            expectedFirst = chunk.firstFrame + chunk.frames == frames ? c.start : chunk.firstFrame + chunk.frames;
        }
        EXPECT_TRUE(fed == passes(c.start, c.loops + 1)) << "start " << c.start << ", loops " << c.loops;
        EXPECT_FALSE(feed.next(c.chunk, chunk)) << "ended for good";
    }
    // All six passes would be empty here, so next() has to end at once instead of going round.
    StreamFeed        fromTheEnd(stream, frames, 5);
    StreamFeed::Chunk chunk;
    EXPECT_FALSE(fromTheEnd.next(100, chunk)) << "a start at the end has nothing to play, however many loops";
}

TEST_F(StreamedMusic, ACutFileStreamsWhatTheWholeDecodeGetsFromIt) {
    for (size_t cut : {bytes->size() / 3, bytes->size() - 100}) {
        std::string cutBytes = bytes->substr(0, cut);
        auto        decoded = SoundDecoder::decodeOgg(cutBytes);
        auto        cutStream = StreamedSound::open(cutBytes, nullptr);
        ASSERT_TRUE(decoded);
        ASSERT_NE(cutStream, nullptr);
        EXPECT_EQ(cutStream->frames(), decoded->pcm.frames()) << cut;
        StreamFeed           feed(cutStream, 0, 1);
        StreamFeed::Chunk    chunk;
        std::vector<int16_t> fed;
        while (feed.next(8192, chunk)) fed.insert(fed.end(), chunk.samples.begin(), chunk.samples.end());
        std::vector<int16_t> expected = decoded->pcm.samples;
        // The feed was given one loop, hence the decoded samples twice.
        expected.insert(expected.end(), decoded->pcm.samples.begin(), decoded->pcm.samples.end());
        EXPECT_TRUE(fed == expected) << "two passes over what could be read, cut at " << cut;
    }
}

TEST(StreamedSound, RefusesWhatTheWholeDecodeRefusesAndLeavesShortSoundsWhole) {
    std::string music = fileBytes("assets/music/Tessaly - Minuetto.ogg");
    for (const std::string& bytes : {std::string(), std::string("OggS but nothing more"), music.substr(0, 200),
                                     std::string("OggS") + std::string(5000, '\x5a')}) {
        EXPECT_FALSE(SoundDecoder::decodeOgg(bytes));
        EXPECT_EQ(StreamedSound::open(bytes, nullptr), nullptr);
        EXPECT_FALSE(StreamedSound::worthStreaming(bytes));
    }
    EXPECT_FALSE(StreamedSound::worthStreaming(fileBytes("resources/arc/sounds/beep.ogg")))
        << "an effect of 80 ms is decoded whole";
    EXPECT_FALSE(StreamedSound::worthStreaming(fileBytes("assets/sounds/blip.wav")));
}

TEST(StreamedSound, CountedAheadOpensWithTheWholeDecodesLengthAndLayout) {
    // Counted ahead means bytes that live as long as the program.
    static const std::string minuetto = fileBytes("assets/music/Tessaly - Minuetto.ogg");
    static const std::string canon = fileBytes("assets/music/Strauven - Canon in D Major.ogg");
    static const std::string cut = canon.substr(0, 200);
    // Nothing waits between this call and the opens below, so open() must give the right length
    // however far the counting has come.
    StreamedSound::measureAhead({minuetto, canon, cut});
    StreamedSound::measureAhead({canon});  // again: already counting
    for (const std::string* bytes : {&minuetto, &canon}) {
        auto whole = SoundDecoder::decodeOgg(*bytes);
        ASSERT_TRUE(whole);
        auto stream = StreamedSound::open(*bytes, nullptr);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->frames(), whole->pcm.frames());
        EXPECT_EQ(stream->channels(), whole->pcm.channels);
        EXPECT_EQ(stream->sampleRate(), whole->pcm.sampleRate);
        EXPECT_EQ(stream->tags(), whole->tags);
    }
    EXPECT_EQ(StreamedSound::open(cut, nullptr), nullptr) << "refused ahead as when counted at once";
}

class StreamedVoice : public StreamedMusic {
protected:
    // The fixture's members are built before SetUp runs, so the device and both buffers exist
    // before the manual clock is installed. The voices are started in the test bodies and so come
    // after it.
    void SetUp() override { Clock::install(clock); }
    void TearDown() override { Clock::install(nullptr); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(5000);
    // The order of declaration matters: both uploads below use the device, and members are
    // initialised from top to bottom.
    std::shared_ptr<AudioDevice> device = AudioDevice::open(AudioDevice::Output::Silent);
    std::shared_ptr<AudioBuffer> streamed = device->upload(stream);
    std::shared_ptr<AudioBuffer> held = device->upload(*whole);
};

TEST_F(StreamedVoice, PlaysLoopsAndPeaksExactlyAsTheWholeBuffer) {
    ASSERT_NE(streamed, nullptr);
    EXPECT_DOUBLE_EQ(streamed->durationMs(), held->durationMs());
    const double length = held->durationMs();
    // A loop from a point near the end, so the peaks are read across the end of each pass.
    auto fromStream = device->play(streamed, length - 700, 2, 0.8, -0.3);
    auto fromWhole = device->play(held, length - 700, 2, 0.8, -0.3);
    // The steps add up to 147 * 17 + 3 * 333 = 3498 ms, well past the 2100 ms that three passes of
    // 700 ms take. The first jump goes from 663 to 996 ms and so crosses the end of the first pass
    // in one step.
    for (int step = 0; step < 150; ++step) {
        ASSERT_EQ(fromStream->finished(), fromWhole->finished()) << step;
        ASSERT_DOUBLE_EQ(fromStream->position(), fromWhole->position()) << step;
        ASSERT_DOUBLE_EQ(fromStream->leftPeak(), fromWhole->leftPeak()) << step;
        ASSERT_DOUBLE_EQ(fromStream->rightPeak(), fromWhole->rightPeak()) << step;
        // Mostly a frame at a time, now and then a jump, as a frame loop that stalls would.
        clock->advance(step % 40 == 39 ? 333 : 17);
    }
    EXPECT_TRUE(fromStream->finished()) << "three passes of 700 ms are over";
    // A finished voice rests at the end of the sound, not back at its loop point.
    EXPECT_DOUBLE_EQ(fromStream->position(), length);
    EXPECT_EQ(fromStream->leftPeak(), 0);
}

TEST_F(StreamedVoice, AStoppedOrRestartedStreamIsReadFromWhereItIs) {
    auto voice = device->play(streamed, 30000);
    clock->advance(5000);
    EXPECT_DOUBLE_EQ(voice->position(), 35000);
    voice->stop();
    EXPECT_EQ(voice->leftPeak(), 0);
    EXPECT_DOUBLE_EQ(voice->position(), 35000);
    // The same buffer was just read from 30000 ms on by the stopped voice. The new one must take
    // its peaks from 1000 ms, so a read position left over from the first would show against the
    // reference.
    auto again = device->play(streamed, 1000);
    auto reference = device->play(held, 1000);
    clock->advance(50);
    EXPECT_DOUBLE_EQ(again->leftPeak(), reference->leftPeak());
    // Equal peaks alone would also hold if both voices were silent.
    EXPECT_GT(again->leftPeak(), 0) << "music, not silence";
}

// The real output path through OpenAL's own silent back end, which plays in real time: only what holds at any speed.
TEST_F(StreamedMusic, OpenALPlaysAndStopsAStream) {
    auto device = AudioDevice::open(AudioDevice::Output::OpenAL);
    // Without a usable output, open() still gives a device, one that reports itself silent.
    if (device->silent()) GTEST_SKIP() << "OpenAL opened no device here";
    auto buffer = device->upload(stream);
    ASSERT_NE(buffer, nullptr);
    auto voice = device->play(buffer, 20000, 1, 0.5, 0.5);
    ASSERT_NE(voice, nullptr);
    // Real time passes between the calls, so the position can only be bounded: not before the
    // start, and short of the end of the 69 s track.
    EXPECT_GE(voice->position(), 20000);
    EXPECT_LT(voice->position(), buffer->durationMs());
    EXPECT_TRUE(voice->busy());
    voice->stop();
    EXPECT_FALSE(voice->busy());
    EXPECT_EQ(device->busyVoices(), 0);
}

}  // namespace
