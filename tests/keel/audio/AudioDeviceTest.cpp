/*
 * Plays short constant sounds and checks position, end, loudness and the number of voices on three
 * kinds of AudioDevice. The silent device derives its playback from the installed manual clock, so
 * results are exact; the loopback device advances with the frames it renders, so its output can be
 * measured; the OpenAL device runs in real time and allows only bounds. Data is uploaded into a
 * buffer, and playing the buffer gives a voice, or null when it is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "keel/Clock.h"
#include "keel/audio/AudioBuffer.h"
#include "keel/audio/AudioDevice.h"
#include "keel/audio/AudioVoice.h"
#include "support/LoopbackOutput.h"

using namespace keel;

namespace {

/// One second of mono sound at 1000 frames per second, so a frame is a millisecond; every sample is `level`.
PcmData flatSecond(int16_t level = 16384, int channels = 1) {
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = 1000;
    pcm.samples.assign(size_t(1000) * channels, level);
    return pcm;
}

class SilentDevice : public testing::Test {
protected:
    // The members below are built before this runs, so the device is opened and the sound uploaded
    // before the manual clock is in place; voices start only in the test bodies, after it.
    void SetUp() override { Clock::install(clock); }
    void TearDown() override { Clock::install(nullptr); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(5000);
    std::shared_ptr<AudioDevice> device = AudioDevice::open(AudioDevice::Output::Silent);
    std::shared_ptr<AudioBuffer> second = device->upload(flatSecond());
};

TEST(AudioDeviceChoice, TheTestEnvironmentGetsTheSilentDevice) {
    EXPECT_TRUE(AudioDevice::shared()->silent()) << "the tests set ALSOFT_DRIVERS=null";
    EXPECT_EQ(AudioDevice::shared(), AudioDevice::shared());
}

// Null is the answer in three cases: no samples, a sample rate of 0, which would leave the
// duration undefined, and three channels.
TEST_F(SilentDevice, UploadRefusesDataWithoutSamplesOrWithMoreThanTwoChannels) {
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(second->durationMs(), 1000);
    EXPECT_EQ(device->upload(PcmData{1, 1000, {}}), nullptr);
    EXPECT_EQ(device->upload(PcmData{1, 0, {1, 2, 3}}), nullptr);
    EXPECT_EQ(device->upload(flatSecond(1, 3)), nullptr);
}

TEST_F(SilentDevice, APlaybackAdvancesWithTheClockAndFinishesAtTheEnd) {
    auto voice = device->play(second, 250);
    ASSERT_NE(voice, nullptr);
    EXPECT_DOUBLE_EQ(voice->position(), 250);
    clock->advance(500);
    EXPECT_DOUBLE_EQ(voice->position(), 750);
    EXPECT_FALSE(voice->finished());
    // This reaches 999 ms, one short of the end, so the next step pins the finish to the exact
    // millisecond.
    clock->advance(249);
    EXPECT_FALSE(voice->finished());
    clock->advance(1);
    EXPECT_TRUE(voice->finished());
    EXPECT_DOUBLE_EQ(voice->position(), 1000);
    EXPECT_FALSE(voice->busy());
}

TEST_F(SilentDevice, LoopsRestartAtTheStartPositionAndFinishAfterTheLastPass) {
    // The 2 counts repeats, so there are three passes, each from 600 to the end at 1000, or 400
    // ms. After 500 ms the second pass is at 600 + 100 = 700; after 1199 the third is at 999, and
    // at 1200 the voice is done.
    auto voice = device->play(second, 600, 2);
    clock->advance(500);
    EXPECT_DOUBLE_EQ(voice->position(), 700) << "second pass, 100 ms in";
    clock->advance(699);
    EXPECT_FALSE(voice->finished());
    EXPECT_DOUBLE_EQ(voice->position(), 999);
    clock->advance(1);
    EXPECT_TRUE(voice->finished());
}

TEST_F(SilentDevice, AStoppedVoiceKeepsItsPositionAndNeverFinishes) {
    auto voice = device->play(second);
    clock->advance(300);
    voice->stop();
    // Far longer than the sound, so a voice that only paused its reports would have finished by
    // now.
    clock->advance(5000);
    EXPECT_DOUBLE_EQ(voice->position(), 300);
    EXPECT_FALSE(voice->finished());
    EXPECT_TRUE(voice->stopped());
    EXPECT_EQ(voice->leftPeak(), 0);
}

TEST_F(SilentDevice, AStartBeyondTheEndFinishesAtOnce) {
    auto voice = device->play(second, 5000);
    // The start is past the end, yet the caller still gets a voice, so this differs from a
    // refusal.
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->finished());
}

TEST_F(SilentDevice, NoMoreThanThirtyTwoVoicesPlayAtOnce) {
    std::vector<std::shared_ptr<AudioVoice>> voices;
    // The voices are kept in a list, so that each is still held while the limit is tested. The
    // next request is refused instead of cutting off an older voice.
    for (int i = 0; i < AudioDevice::MAX_VOICES; ++i) voices.push_back(device->play(second));
    EXPECT_EQ(device->busyVoices(), 32);
    EXPECT_EQ(device->play(second), nullptr);
    voices[3]->stop();
    EXPECT_NE(device->play(second), nullptr) << "a stopped voice frees its place";
    clock->advance(1000);
    EXPECT_EQ(device->busyVoices(), 0) << "so do finished ones";
    voices.clear();
    EXPECT_NE(device->play(second), nullptr);
}

TEST_F(SilentDevice, PeaksFollowVolumeAndPan) {
    struct Case {
        double volume, pan, left, right;
    };
    // The data is at level 0.5.
    for (Case c : {Case{1, 0, 0.5, 0.5}, Case{0.5, 0, 0.25, 0.25}, Case{1, 1, 0, 0.5}, Case{1, -0.5, 0.5, 0.25},
                   Case{0, 0, 0, 0}}) {
        // Pan lowers only the side it moves away from: at -0.5 the left stays at 0.5 and the right
        // falls to 0.5 * 0.5 = 0.25.
        auto voice = device->play(second, 0, 0, c.volume, c.pan);
        clock->advance(100);
        EXPECT_DOUBLE_EQ(voice->leftPeak(), c.left) << c.volume << " " << c.pan;
        EXPECT_DOUBLE_EQ(voice->rightPeak(), c.right) << c.volume << " " << c.pan;
    }
    auto voice = device->play(second);
    voice->setVolumePan(0.5, 0.5);
    // Volume and pan multiply: 0.5 * 0.5 * 0.5 = 0.125 on the left, while the right loses only the
    // volume.
    EXPECT_DOUBLE_EQ(voice->leftPeak(), 0.125);
    EXPECT_DOUBLE_EQ(voice->rightPeak(), 0.25);
}

TEST_F(SilentDevice, PeaksOfStereoDataReadEachSide) {
    PcmData pcm = flatSecond(0, 2);
    // Even places are the left channel. 8192 is a quarter of full scale, and the right side stays
    // at 0.
    for (size_t frame = 0; frame < pcm.frames(); ++frame) pcm.samples[frame * 2] = 8192;
    auto voice = device->play(device->upload(pcm));
    clock->advance(10);
    EXPECT_DOUBLE_EQ(voice->leftPeak(), 0.25);
    EXPECT_DOUBLE_EQ(voice->rightPeak(), 0);
}

TEST_F(SilentDevice, ABufferOfAnotherDeviceIsNotPlayed) {
    auto other = AudioDevice::open(AudioDevice::Output::Silent);
    EXPECT_EQ(other->play(second), nullptr);
}

// The real output path, through OpenAL's own silent back end when the environment selects it.
TEST(OpenALDevice, PlaysAndStopsABuffer) {
    auto device = AudioDevice::open(AudioDevice::Output::OpenAL);
    if (device->silent()) GTEST_SKIP() << "OpenAL opened no device here";
    auto buffer = device->upload(flatSecond());
    ASSERT_NE(buffer, nullptr);
    auto voice = device->play(buffer, 500, 1, 0.5, -0.5);
    ASSERT_NE(voice, nullptr);
    // Real time passes between the calls, so only the range can be checked; the repeat also starts
    // at 500, which keeps the position inside it.
    EXPECT_GE(voice->position(), 500);
    EXPECT_LE(voice->position(), 1000);
    EXPECT_TRUE(voice->busy());
    voice->setVolumePan(1, 1);
    voice->stop();
    EXPECT_FALSE(voice->busy());
    EXPECT_EQ(device->busyVoices(), 0);
}

class LoopbackDevice : public testing::Test {
protected:
    void   SetUp() override { ASSERT_TRUE(output.open()) << "the audio library opens no loopback device"; }
    double heard(int ms) { return output.heard(ms); }

    LoopbackOutput                     output;
    // Members are initialised in the order of declaration, so this has to stand after the output
    // and before the buffer uploaded to it.
    const std::shared_ptr<AudioDevice> device = output.device;
    /// A second at the device's own rate, so no resampling smooths the first frames.
    std::shared_ptr<AudioBuffer> second =
        device->upload(PcmData{1, AudioDevice::LOOPBACK_RATE, std::vector<int16_t>(AudioDevice::LOOPBACK_RATE, 16384)});
};

TEST_F(LoopbackDevice, MixesAVoiceAtItsVolumeFromItsFirstFrame) {
    auto         full = device->play(second);
    // The full-volume level is measured, not assumed, and the other volumes are compared with it
    // to within 1 %.
    const double level = heard(10);
    full->stop();
    ASSERT_GT(level, 0.1) << "a centred source at half scale";
    for (double volume : {0.5, 0.2, 0.0}) {
        // The voice goes out of scope with each round and must be silent by the next, or its sound
        // would add to the following measurement.
        auto voice = device->play(second, 0, 0, volume);
        EXPECT_NEAR(heard(10), level * volume, level * 0.01) << volume;
    }
}

TEST_F(LoopbackDevice, AVolumeChangeIsHeardFromTheNextFramesAndSoundTimeMovesWithThem) {
    auto         voice = device->play(second);
    const double level = heard(100);
    // Time on this device is the sound rendered so far: 100 ms heard move the position by 100 ms.
    EXPECT_NEAR(voice->position(), 100, 1);
    voice->setVolumePan(0.25, 0);
    heard(10);  // the library glides to a new gain over a few milliseconds
    EXPECT_NEAR(heard(10), level * 0.25, level * 0.01);
    voice->stop();
    EXPECT_EQ(heard(10), 0) << "nothing plays";
}

TEST(LoopbackDeviceChoice, OnlyALoopbackDeviceRendersAndTheInstalledOneStandsInForTheProgramsOwn) {
    auto program = AudioDevice::shared();
    EXPECT_TRUE(program->render(64).empty());
    auto loopback = AudioDevice::open(AudioDevice::Output::Loopback);
    ASSERT_FALSE(loopback->silent());
    // Two samples for each of the 64 frames, one per side.
    EXPECT_EQ(loopback->render(64).size(), 128u);
    AudioDevice::installShared(loopback);
    EXPECT_EQ(AudioDevice::shared(), loopback);
    AudioDevice::installShared(nullptr);
    EXPECT_EQ(AudioDevice::shared(), program);
    // The new device has no owner besides this argument, so it is gone when the statement ends.
    AudioDevice::installShared(AudioDevice::open(AudioDevice::Output::Loopback));
    EXPECT_EQ(AudioDevice::shared(), program) << "held weakly: gone with its last owner";
    loopback->close();
    EXPECT_TRUE(loopback->render(64).empty()) << "once closed";
}

}  // namespace
