/*
 * Checks single sounds and sound groups against the mixer, with time that moves only when a test
 * says so. Sounds are made directly and not through the front end, so a test drives them itself:
 * step advances the clock, delivers channel events and then updates the sound. Fades run on a
 * second time line, the tween manager, which tests advance in seconds without moving the sound
 * clock. Global volume and mute come from the front end in ArcG::sound, which the base fixture
 * makes anew for each test. Most checks compare what the sound stores with what its channel
 * received.
 */
#include "arc/sound/ArcSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/ArcObject.h"
#include "arc/sound/SoundFixture.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "dais/utils/Assets.h"
#include "lang/Class.h"

using arc::ArcG;
using arc::ArcSound;
using arc::ArcSoundGroup;
using lang::make;
using soundtest::flatSound;

namespace {

// Adds a tween manager of its own to the sound fixture. It becomes the global manager for the
// length of one test, so fades started by a sound land in tweens and advance only through
// tweens->update.
class ArcSoundTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        tweens = make<arc::ArcTweenManager>();
        arc::ArcTween::globalManager = tweens;
    }
    void TearDown() override {
        // Tweens go before the base fixture takes down the front end and the clock. The global
        // pointer is cleared too, so that no later test reaches a destroyed manager.
        tweens->clear();
        tweens->destroy();
        arc::ArcTween::globalManager = nullptr;
        SoundFixture::TearDown();
    }

    /// A free sound loaded with `ms` of steady sound data.
    std::shared_ptr<ArcSound> loaded(int ms = 1000) { return make<ArcSound>()->loadEmbedded(flatSound(ms)); }

    /// `ms` of sound time for one sound outside the front end's list.
    void step(const std::shared_ptr<ArcSound>& sound, int ms) {
        // The order matters: the clock moves first so that channels reach their new position, the
        // dispatch then reports those that ended, and the update runs last and sees both. The
        // update takes seconds, and dividing by 1000.0 keeps the fraction, so 10 ms becomes 0.01
        // and not 0.
        clock->advance(uint64_t(ms));
        dais::SoundMixer::dispatchEvents();
        sound->update(ms / 1000.0);
    }
    // Reads the volume the channel received, which can differ from the sound's own volume until a
    // transform update. The sound must have a channel, so call this only after play.
    double channelVolume(const std::shared_ptr<ArcSound>& sound) {
        return sound->get_channel()->get_soundTransform()->volume;
    }

    std::shared_ptr<arc::ArcTweenManager> tweens;
};

// A sound starts out alive but not existing, which is the state a list treats as free. It already
// has a transform, hence volume 1 and pan 0 before any data is loaded.
TEST_F(ArcSoundTest, ANewSoundIsFree) {
    auto sound = make<ArcSound>();
    EXPECT_FALSE(sound->get_exists());
    EXPECT_FALSE(sound->get_active());
    EXPECT_FALSE(sound->get_visible());
    EXPECT_TRUE(sound->get_alive());
    EXPECT_EQ(sound->get_volume(), 1);
    EXPECT_EQ(sound->get_pan(), 0);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_EQ(sound->get_length(), 0);
    EXPECT_EQ(sound->endTime, 0.0);
    EXPECT_EQ(sound->toString(), "(playing: false | time: 0 | length: 0 | volume: 1)");
}

TEST_F(ArcSoundTest, LoadingTakesSoundDataAnAssetIdOrAClass) {
    auto sound = make<ArcSound>();
    EXPECT_EQ(sound->loadEmbedded(nullptr), sound);
    EXPECT_FALSE(sound->get_exists()) << "a null asset changes nothing";

    // The two flags are looped and autoDestroy. The clip is 34 ms long, and loading sets the end
    // time to that full length.
    sound->loadEmbedded("assets/sounds/blip.wav", true, true);
    EXPECT_TRUE(sound->get_exists());
    EXPECT_FALSE(sound->get_active()) << "loaded, not playing";
    EXPECT_EQ(sound->get_length(), 34);
    EXPECT_EQ(sound->endTime, 34.0);
    EXPECT_TRUE(sound->looped);
    EXPECT_TRUE(sound->autoDestroy);
    EXPECT_EQ(sound->get_sound(), dais::Assets::getSound("assets/sounds/blip.wav")) << "the cached copy";

    // Ids of no sound and classes of no sound data load a sound without data: it exists and plays nothing.
    for (arc::ArcSoundAsset asset :
         {arc::ArcSoundAsset("assets/sounds/none.wav"), arc::ArcSoundAsset("assets/images/bg.png"),
          arc::ArcSoundAsset(&lang::Class::of<ArcSoundGroup>())}) {
        // The first pass is the one that proves the reset, since looped is still true from the
        // load above. No flags are passed here, so looped falls back to false.
        sound->loadEmbedded(asset);
        EXPECT_TRUE(sound->get_exists());
        EXPECT_EQ(sound->get_length(), 0);
        EXPECT_FALSE(sound->looped) << "loading resets the sound first";
        sound->play();
        EXPECT_FALSE(sound->get_playing());
    }
}

TEST_F(ArcSoundTest, PlayingTwiceChangesNothingAndAForcedRestartStartsOver) {
    auto sound = loaded();
    // Arguments are forced restart, start time and end time in ms. Starting at 100 and stepping
    // 200 gives the 300 checked below. The second, unforced play must leave channel, position and
    // end time alone, so its 500 is ignored.
    sound->play(false, 100, 900.0);
    step(sound, 200);
    auto channel = sound->get_channel();
    sound->play(false, 0, 500.0);
    EXPECT_EQ(sound->get_channel(), channel);
    EXPECT_EQ(sound->endTime, 900.0);
    EXPECT_EQ(sound->get_time(), 300);
    // A forced restart opens a new channel at 50 and drops the old end time of 900 instead of
    // carrying it over.
    sound->play(true, 50);
    EXPECT_NE(sound->get_channel(), channel);
    EXPECT_EQ(sound->get_time(), 50);
    EXPECT_EQ(sound->endTime, std::nullopt) << "no end time given";
}

TEST_F(ArcSoundTest, PauseAndResumeKeepThePosition) {
    auto sound = loaded();
    sound->pause();
    EXPECT_FALSE(sound->get_paused()) << "nothing to pause";
    sound->play();
    step(sound, 300);
    sound->pause();
    EXPECT_TRUE(sound->get_paused());
    EXPECT_FALSE(sound->get_playing());
    EXPECT_FALSE(sound->get_active());
    EXPECT_EQ(sound->get_time(), 300);
    // Sound time runs on for 500 ms during the pause, yet the position has to stay at 300. The
    // play that follows resumes there and ignores its 700, and 100 ms more make 400.
    step(sound, 500);
    sound->play(false, 700);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_EQ(sound->get_channel()->get_position(), 300) << "play resumes; the start time is not used";
    EXPECT_EQ(sound->endTime, std::nullopt);
    step(sound, 100);
    EXPECT_EQ(sound->get_time(), 400);
}

TEST_F(ArcSoundTest, StopRewindsAPausedSound) {
    auto sound = loaded();
    sound->play();
    step(sound, 300);
    sound->pause();
    // Stopping a paused sound discards the remembered position of 300. The resume then has nothing
    // to act on, and the next play honours its start time of 20, which it would ignore if the
    // sound were still paused.
    sound->stop();
    sound->resume();
    EXPECT_FALSE(sound->get_playing()) << "nothing left to resume";
    sound->play(false, 20);
    EXPECT_EQ(sound->get_channel()->get_position(), 20);
}

TEST_F(ArcSoundTest, TimeJumpsAPlayingSoundAndMovesAPausedOne) {
    auto sound = loaded();
    sound->play();
    // While playing, a new time takes effect on the channel at once. The channel is fetched again
    // after each jump, because a jump or a resume may replace it.
    EXPECT_EQ(sound->set_time(600), 600);
    EXPECT_EQ(sound->get_channel()->get_position(), 600);
    sound->pause();
    // On a paused sound the setter moves only the remembered position. Playback must not start
    // until resume, which then begins at 100.
    sound->set_time(100);
    EXPECT_FALSE(sound->get_playing());
    sound->resume();
    EXPECT_EQ(sound->get_channel()->get_position(), 100);
}

TEST_F(ArcSoundTest, ALoopedSoundCallsBackAtEveryEndAndRestartsAtItsLoopTime) {
    auto sound = loaded();
    int  ends = 0;
    sound->looped = true;
    sound->loopTime = 200;
    sound->onComplete = lang::detached([&ends] { ++ends; });
    // The end time equals the data length, so the end time and the end of the data fall on the
    // same millisecond. The callback must still count one end, not two.
    sound->play(false, 0, 1000.0);
    step(sound, 999);
    EXPECT_EQ(ends, 0);
    step(sound, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_EQ(sound->get_channel()->get_position(), 200);
    EXPECT_EQ(sound->endTime, 1000.0);
    // The restart was at 200, so 800 ms more reach 1000 again. This second round works only
    // because the loop kept the end time.
    step(sound, 800);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(sound->get_channel()->get_position(), 200);
}

TEST_F(ArcSoundTest, TheEndFreesAnAutoDestroyedSoundAndRewindsAnother) {
    // The same 500 ms playback ends once with autoDestroy and once without. Both fire the callback
    // once and report time 0, but only the sound without the flag still exists and still holds its
    // data.
    for (bool autoDestroy : {true, false}) {
        auto sound = make<ArcSound>()->loadEmbedded(flatSound(500), false, autoDestroy);
        int  ends = 0;
        sound->onComplete = lang::detached([&ends] { ++ends; });
        sound->play();
        step(sound, 200);
        step(sound, 300);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(sound->get_playing());
        EXPECT_EQ(sound->get_exists(), !autoDestroy);
        EXPECT_EQ(sound->get_sound() != nullptr, !autoDestroy);
        EXPECT_EQ(sound->get_time(), 0);
    }
}

TEST_F(ArcSoundTest, AnEndTimeEndsThePlaybackAndTheChannelNeverReportsItsEnd) {
    auto sound = loaded(3000);
    int  ends = 0;
    sound->onComplete = lang::detached([&ends] { ++ends; });
    // The data lasts 3000 ms and the end time cuts it at 1000. The later step of 5000 ms goes well
    // past the end of the data, so a channel left running would report its end and raise the count
    // to 2.
    sound->play(false, 0, 1000.0);
    step(sound, 999);
    EXPECT_EQ(ends, 0);
    step(sound, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(sound->get_playing());
    step(sound, 5000);
    EXPECT_EQ(ends, 1);
}

TEST_F(ArcSoundTest, ACallbackThatStartsANewPlaybackKeepsIt) {
    auto music = loaded(500);
    auto next = flatSound(2000);
    // The callback runs inside the step that ends the first playback. What that step does after
    // the callback must not stop or rewind the playback just started. Capturing by reference keeps
    // the sound from owning itself through its own callback.
    music->onComplete = lang::detached([&] {
        music->loadEmbedded(next);
        music->play();
    });
    music->play();
    step(music, 500);
    EXPECT_TRUE(music->get_playing()) << "the next track plays on";
    EXPECT_EQ(music->get_length(), 2000);
    step(music, 100);
    EXPECT_EQ(music->get_time(), 100);
}

// The setter hands back what it was given, 1.5, while the stored value is held between 0 and 1.
// Read the volume with the getter, not from the setter's result.
TEST_F(ArcSoundTest, OwnVolumeIsBoundedAndTheSetterReturnsItsArgument) {
    auto sound = loaded();
    EXPECT_EQ(sound->set_volume(1.5), 1.5);
    EXPECT_EQ(sound->get_volume(), 1);
    sound->set_volume(-1);
    EXPECT_EQ(sound->get_volume(), 0);
}

TEST_F(ArcSoundTest, ChannelVolumeIsMuteTimesGlobalTimesGroupTimesOwn) {
    struct Case {
        double global, group, own;
        bool   muted;
        double expected;
    };
    // The product of the first case is 0.5 * 0.8 * 0.5 = 0.2, and mute turns the same values into
    // 0. In the third case a group volume of 2 lifts 0.4 to 0.8, because a group's volume has no
    // upper bound at 1.
    for (Case c : {Case{0.5, 0.8, 0.5, false, 0.2}, Case{0.5, 0.8, 0.5, true, 0}, Case{1, 2, 0.4, false, 0.8},
                   Case{0.3, 1, 1, false, 0.3}}) {
        ArcG::sound->set_volume(c.global);
        ArcG::sound->muted = c.muted;
        auto group = make<ArcSoundGroup>(c.group);
        auto sound = loaded();
        sound->set_volume(c.own);
        sound->set_group(group);
        sound->play();
        step(sound, 10);
        EXPECT_DOUBLE_EQ(channelVolume(sound), c.expected) << c.global << " " << c.group << " " << c.own;
        EXPECT_EQ(group->get_volume(), c.group) << "stored unbounded";
    }
}

// There is no step between the group's setter and the check, so the group itself has to push the
// new volume to its members' channels.
TEST_F(ArcSoundTest, AGroupVolumeChangeReachesItsMembersAtOnce) {
    auto group = make<ArcSoundGroup>();
    auto sound = loaded();
    group->add(sound);
    sound->play();
    EXPECT_EQ(group->set_volume(0.25), 0.25);
    EXPECT_DOUBLE_EQ(channelVolume(sound), 0.25);
}

// Unlike a group change, a global change is not pushed to the channel. The sound picks it up in
// its own update, so the channel stays at 1 until the step.
TEST_F(ArcSoundTest, AGlobalVolumeChangeReachesAPlayingSoundAtItsNextStep) {
    auto sound = loaded();
    sound->play();
    ArcG::sound->set_volume(0.5);
    EXPECT_DOUBLE_EQ(channelVolume(sound), 1);
    step(sound, 10);
    EXPECT_DOUBLE_EQ(channelVolume(sound), 0.5);
}

// The data is steady at 16384 of 32768, which is half scale. The own volume of 0.5 halves what the
// channel puts out, and dividing by that volume restores 0.5, so amplitudes describe the data and
// not the loudness.
TEST_F(ArcSoundTest, AmplitudesAreThePeaksDividedByTheChannelVolume) {
    auto sound = loaded();
    sound->set_volume(0.5);
    sound->play();
    step(sound, 100);
    EXPECT_NEAR(sound->amplitudeLeft, 0.5, 1e-9) << "the data's own level";
    EXPECT_NEAR(sound->amplitude, 0.5, 1e-9);
    // Muting brings the channel volume to 0, where the division has no usable result. The
    // amplitudes must then read 0.
    ArcG::sound->muted = true;
    step(sound, 100);
    EXPECT_EQ(sound->amplitudeLeft, 0);
    EXPECT_EQ(sound->amplitudeRight, 0);
    EXPECT_EQ(sound->amplitude, 0);
}

TEST_F(ArcSoundTest, ProximityFadesWithDistanceAndPansByTheHorizontalOffset) {
    struct Case {
        double soundX, soundY, targetX, targetY;
        double factor, pan;
    };
    // The radius is 100. The factor is 1 minus distance over radius, and the pan is the horizontal
    // offset over the radius, held between -1 and 1. In the last case the offsets are 30 and 40,
    // so the distance is 50, the factor 0.5 and the pan 0.3. The distance runs to the target's x
    // and y, not to the middle of its 8 by 8 box.
    for (Case c : {Case{50, 0, 0, 0, 0.5, 0.5}, Case{0, 150, 0, 0, 0, 0}, Case{-300, 0, 0, 0, 0, -1},
                   Case{130, 40, 100, 0, 0.5, 0.3}}) {
        auto target = make<arc::ArcObject>(c.targetX, c.targetY, 8, 8);
        auto sound = loaded();
        EXPECT_EQ(sound->proximity(c.soundX, c.soundY, target, 100), sound);
        EXPECT_EQ(sound->getActualVolume(), 1) << "takes effect at the next step";
        sound->play();
        step(sound, 10);
        EXPECT_DOUBLE_EQ(sound->getActualVolume(), c.factor);
        EXPECT_DOUBLE_EQ(channelVolume(sound), c.factor);
        EXPECT_DOUBLE_EQ(sound->get_pan(), c.pan);
    }
}

TEST_F(ArcSoundTest, FocusLossPausesAndFocusResumesOnlyWhatWasPlaying) {
    auto playing = loaded();
    auto pausedBefore = loaded();
    playing->play();
    pausedBefore->play();
    // Both channels follow the same clock, so this moves pausedBefore on by 200 ms as well,
    // although only playing is updated.
    step(playing, 200);
    pausedBefore->pause();
    playing->onFocusLost();
    pausedBefore->onFocusLost();
    EXPECT_FALSE(playing->get_playing());
    // Time passes while the focus is away, and the resumed sound must still continue at 200.
    // Returning focus may start only what the focus loss itself paused, so a sound paused earlier
    // stays paused.
    clock->advance(5000);
    playing->onFocus();
    pausedBefore->onFocus();
    EXPECT_TRUE(playing->get_playing());
    EXPECT_EQ(playing->get_channel()->get_position(), 200);
    EXPECT_FALSE(pausedBefore->get_playing());
    EXPECT_TRUE(pausedBefore->get_paused());
}

TEST_F(ArcSoundTest, GroupMembershipMovesAndEnds) {
    auto a = make<ArcSoundGroup>();
    auto b = make<ArcSoundGroup>();
    auto other = loaded();
    auto sound = loaded();
    b->add(other);
    EXPECT_TRUE(a->add(sound));
    // A sound belongs to one group at a time: adding it to b also takes it out of a. Members keep
    // the order in which they were added.
    EXPECT_TRUE(b->add(sound));
    EXPECT_EQ(sound->get_group(), b);
    EXPECT_TRUE(a->sounds.empty());
    EXPECT_EQ(b->sounds, (std::vector<std::shared_ptr<ArcSound>>{other, sound}));
    // Adding a member again and removing a non-member both return false and change nothing, so a
    // group never lists this sound twice.
    EXPECT_FALSE(b->add(sound));
    EXPECT_TRUE(b->remove(sound));
    EXPECT_EQ(sound->get_group(), nullptr);
    EXPECT_FALSE(b->remove(sound));
    sound->set_group(a);
    EXPECT_EQ(a->sounds, (std::vector<std::shared_ptr<ArcSound>>{sound}));
    EXPECT_EQ(sound->set_group(b), b);
    EXPECT_TRUE(a->sounds.empty());
}

TEST_F(ArcSoundTest, SettingTheSameGroupAgainDoesNothing) {
    auto group = make<ArcSoundGroup>();
    auto sound = loaded();
    sound->set_group(group);
    sound->play();
    // The global volume acts as a probe. A playing sound takes it over only when its transform is
    // updated, so a channel still at 1 shows that setting the same group returned early.
    ArcG::sound->set_volume(0.5);
    sound->set_group(group);
    EXPECT_DOUBLE_EQ(channelVolume(sound), 1) << "not even the transform is updated";
}

TEST_F(ArcSoundTest, GroupPauseAndResumeReachEveryMember) {
    auto group = make<ArcSoundGroup>();
    auto first = loaded();
    auto second = loaded();
    group->add(first);
    group->add(second);
    first->play();
    second->play();
    group->pause();
    EXPECT_TRUE(first->get_paused() && second->get_paused());
    group->resume();
    EXPECT_TRUE(first->get_playing() && second->get_playing());
}

TEST_F(ArcSoundTest, ADestroyedSoundWithoutTransformTakesVolumeAndPanSafely) {
    auto sound = loaded();
    // Destroying twice must be harmless. Afterwards there is no transform, so the setters return
    // their argument without storing it, the pan reads 0, and play starts nothing.
    sound->destroy();
    sound->destroy();
    EXPECT_EQ(sound->get_transform(), nullptr);
    EXPECT_EQ(sound->set_volume(0.5), 0.5);
    EXPECT_EQ(sound->set_pan(0.3), 0.3);
    EXPECT_EQ(sound->get_pan(), 0);
    sound->updateTransform();
    sound->play();
    EXPECT_FALSE(sound->get_playing());
}

TEST_F(ArcSoundTest, KillKeepsTheDataAndFreesTheSound) {
    auto sound = loaded();
    sound->play();
    // Killing stops the playback and clears both exists and alive, but the data stays. That is why
    // revive followed by play works without another load.
    sound->kill();
    EXPECT_FALSE(sound->get_exists());
    EXPECT_FALSE(sound->get_alive());
    EXPECT_FALSE(sound->get_playing());
    sound->revive();
    sound->play();
    EXPECT_TRUE(sound->get_playing());
}

TEST_F(ArcSoundTest, ASoundThatGetsNoChannelBecomesFree) {
    auto                                             data = flatSound(1000);
    std::vector<std::shared_ptr<dais::SoundChannel>> busy;
    // These 32 playbacks take up all the channels of the mixer, so the play below gets none. The
    // sound then has to free itself, or it would occupy a list slot without ever ending.
    for (int i = 0; i < 32; ++i) busy.push_back(data->play());
    auto sound = loaded();
    sound->play();
    EXPECT_FALSE(sound->get_playing());
    EXPECT_FALSE(sound->get_exists());
    EXPECT_FALSE(sound->get_active());
}

TEST_F(ArcSoundTest, ASoundLetGoWithoutDestroyStopsItsChannel) {
    auto sound = loaded();
    sound->play();
    EXPECT_EQ(dais::SoundMixer::playingChannels(), 1);
    // This drops the only reference the test holds. The count falls to 0 only if nothing else
    // keeps the sound alive, such as a listener on its own channel, and if its destruction stops
    // the channel.
    sound = nullptr;
    EXPECT_EQ(dais::SoundMixer::playingChannels(), 0);
}

TEST_F(ArcSoundTest, AStreamedSoundTakesItsDataAndTags) {
    std::string path = storage.file("stream.wav");
    storage.write("stream.wav", soundtest::waveBytes(700));
    auto sound = make<ArcSound>()->loadStream(path);
    EXPECT_TRUE(sound->get_exists());
    dais::SoundMixer::dispatchEvents();
    EXPECT_EQ(sound->name, std::optional<std::string>("")) << "a file without tags";
    EXPECT_EQ(sound->artist, std::optional<std::string>(""));
    sound->play();
    EXPECT_TRUE(sound->get_playing());
}

TEST_F(ArcSoundTest, FadeOutLowersTheVolumeLinearlyAndTheSoundPlaysOn) {
    auto                sound = loaded(10000);
    arc::ArcTween*      finished = nullptr;
    std::vector<double> heard;
    sound->set_volume(0.3);
    sound->play();
    EXPECT_EQ(sound->fadeOut(3, 0.0, lang::detached([&finished](arc::ArcTween* tween) { finished = tween; })), sound);
    // Only the tween manager moves here, not the sound clock. Half of the 3 seconds takes 0.3 down
    // to 0.15, and each tween update also reaches the channel without a sound step.
    tweens->update(1.5);
    EXPECT_DOUBLE_EQ(sound->get_volume(), 0.15);
    EXPECT_DOUBLE_EQ(channelVolume(sound), 0.15) << "applied to the channel at once";
    tweens->update(1.5);
    EXPECT_DOUBLE_EQ(sound->get_volume(), 0);
    EXPECT_TRUE(sound->get_playing());
    // The sound still holds the finished tween, so the pointer given to the callback can be
    // compared although the manager has let go of it.
    EXPECT_EQ(finished, sound->fadeTween.get());
    EXPECT_TRUE(tweens->get_tweens().empty()) << "a one-shot tween leaves the manager";
}

TEST_F(ArcSoundTest, FadeInStartsAStoppedSoundAndRaisesItsVolume) {
    auto sound = loaded(10000);
    sound->fadeIn(2, 0.2, 0.8);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_EQ(sound->endTime, std::nullopt);
    // The volume runs from 0.2 to 0.8 over 2 seconds, so halfway it is 0.5.
    tweens->update(1);
    EXPECT_DOUBLE_EQ(sound->get_volume(), 0.5);
    tweens->update(1);
    EXPECT_DOUBLE_EQ(sound->get_volume(), 0.8);
}

TEST_F(ArcSoundTest, FadeInResumesAPausedSoundWhereItWas) {
    auto sound = loaded(10000);
    sound->play();
    step(sound, 400);
    sound->pause();
    // A fade in goes through resume for a paused sound. Starting from the beginning would put the
    // channel at 0 instead of 400.
    sound->fadeIn();
    EXPECT_EQ(sound->get_channel()->get_position(), 400);
}

TEST_F(ArcSoundTest, ANewFadeCancelsTheRunningOne) {
    auto sound = loaded(10000);
    sound->play();
    sound->fadeOut(2);
    tweens->update(1);
    // Holding the old tween keeps it alive, so the comparison below is between two distinct
    // objects and not with a reused address.
    auto first = sound->fadeTween;
    sound->fadeIn(1, 0.5, 1);
    EXPECT_NE(sound->fadeTween, first);
    // The new fade is halfway from 0.5 to 1, which gives 0.75. The old one, left running, would be
    // at 0.25 by now and pull the volume down.
    tweens->update(0.5);
    EXPECT_DOUBLE_EQ(sound->get_volume(), 0.75) << "only the new fade moves the volume";
    tweens->update(0.5);
    EXPECT_DOUBLE_EQ(sound->get_volume(), 1);
}

TEST_F(ArcSoundTest, ClearingTheTweensLeavesTheVolumeReached) {
    auto sound = loaded(10000);
    sound->play();
    sound->fadeOut(4);
    tweens->update(1);
    // After 1 of 4 seconds the volume is 0.75. Clearing neither finishes the fade nor restores the
    // start value, and the update after it would give 0.5 if the tween were still running.
    tweens->clear();
    tweens->update(1);
    EXPECT_DOUBLE_EQ(sound->get_volume(), 0.75);
}

TEST_F(ArcSoundTest, AFadeOfASoundLetGoDoesNothing) {
    auto sound = loaded(10000);
    sound->play();
    sound->fadeOut(2);
    auto fade = sound->fadeTween;
    // The tween outlives its sound and still runs its full 2 seconds. Its updates must cope with
    // the sound being gone, and the tween must not keep the sound alive.
    sound = nullptr;
    tweens->update(1);
    tweens->update(1);
    EXPECT_TRUE(fade->finished);
}

}  // namespace
