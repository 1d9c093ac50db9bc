/*
 * Checks the front end that owns the music, the list of recycled sounds, the default groups and
 * the global volume and mute. Key events go to a stage, the keyboard turns them into a state for
 * one step, and the front end reads that state in its own update, after it has updated its sounds.
 * Tests therefore run the keyboard before the sounds, as gameStep does. The saved settings are
 * read when a front end is constructed, so a test that changes them makes a new one. Further tests
 * listen to the real output through a loopback device and end a whole process while music plays.
 */
#include "arc/sound/SoundFrontEnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/input/keyboard/ArcKey.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/sound/SoundFixture.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/utils/Assets.h"
#include "support/LoopbackOutput.h"

using arc::ArcG;
using arc::ArcKey;
using arc::ArcSound;
using arc::ArcSoundGroup;
using arc::SoundFrontEnd;
using lang::make;
using soundtest::flatSound;

namespace {

const char* const BLIP = "assets/sounds/blip.wav";

// Adds a stage and a keyboard listening to it, so that hotkeys can be tested through real key
// events.
class SoundFrontEndTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        ArcG::keys = make<arc::ArcKeyboard>(stage);
        // A plain pointer for short access. ArcG::sound owns the front end, so front is valid only
        // until the base TearDown, and only while a test does not replace ArcG::sound.
        front = ArcG::sound.get();
    }
    void TearDown() override {
        ArcG::keys = nullptr;
        SoundFixture::TearDown();
    }

    // Only delivers the event. The front end reacts at the next gameStep, once the keyboard has
    // been updated.
    void key(bool down, int code) {
        dais::KeyboardEvent event(down ? dais::KeyboardEvent::KEY_DOWN : dais::KeyboardEvent::KEY_UP, true, true, 0,
                                  code);
        stage->dispatchEvent(event);
    }
    /// One update step as the game runs it: the keyboard, then the sounds.
    void gameStep() {
        // The keyboard must go first. A key counts as just released for a single step, and the
        // front end looks for that during frame.
        ArcG::keys->update();
        frame(16);
    }
    /// The keys go down before one step and up before the next.
    void releaseInOneStep(std::vector<int> codes) {
        for (int code : codes) key(true, code);
        gameStep();
        for (int code : codes) key(false, code);
        gameStep();
    }

    std::shared_ptr<dais::Stage> stage = make<dais::Stage>(64, 64);
    SoundFrontEnd*               front = nullptr;
};

TEST_F(SoundFrontEndTest, StartsAtFullVolumeWithTheDefaultKeysAndGroups) {
    EXPECT_EQ(front->get_volume(), 1);
    EXPECT_FALSE(front->muted);
    EXPECT_EQ(front->music, nullptr);
    EXPECT_EQ(front->muteKeys, (std::vector<int>{48, 96}));
    EXPECT_EQ(front->volumeDownKeys, (std::vector<int>{189, 109}));
    EXPECT_EQ(front->volumeUpKeys, (std::vector<int>{187, 107}));
    EXPECT_TRUE(front->soundTrayEnabled);
    EXPECT_EQ(front->defaultSoundGroup->get_volume(), 1);
    EXPECT_NE(front->defaultSoundGroup, front->defaultMusicGroup);
    EXPECT_EQ(front->list->length, 0);
}

// A saved 1.7 is bounded to 1, and a whole number 0 is accepted as a volume. Missing entries and
// entries of the wrong type, such as a text, fall back to full volume and not muted.
TEST_F(SoundFrontEndTest, StartsWithTheSavedVolumeAndMute) {
    struct Case {
        lang::Dynamic volume, mute;
        double        expectedVolume;
        bool          expectedMute;
    };
    for (Case c :
         {Case{0.4, true, 0.4, true}, Case{1.7, false, 1, false}, Case{lang::Dynamic(), lang::Dynamic(), 1, false},
          Case{0, lang::Dynamic(), 0, false}, Case{"loud", "yes", 1, false}}) {
        ArcG::save->data.set("volume", c.volume);
        ArcG::save->data.set("mute", c.mute);
        // The settings are read in the constructor, so each case needs a front end made after the
        // save was filled.
        auto fresh = make<SoundFrontEnd>();
        EXPECT_EQ(fresh->get_volume(), c.expectedVolume) << c.volume.toString();
        EXPECT_EQ(fresh->muted, c.expectedMute) << c.mute.toString();
    }
}

TEST_F(SoundFrontEndTest, VolumeIsBoundedAndTheHandlerHearsTheEffectiveVolume) {
    std::vector<double> heard;
    front->volumeHandler = [&heard](double v) { heard.push_back(v); };
    // This setter returns the bounded value, unlike the one of a single sound, which returns its
    // argument.
    EXPECT_EQ(front->set_volume(1.7), 1);
    EXPECT_EQ(front->set_volume(-3), 0);
    // Writing the field directly calls no handler. The five values heard are 1 and 0 from the
    // bounded volumes, 0 for 0.6 set while muted, 0.6 after the first toggle and 0 after the
    // second.
    front->muted = true;
    front->set_volume(0.6);
    front->toggleMuted();
    front->toggleMuted();
    EXPECT_EQ(heard, (std::vector<double>{1, 0, 0, 0.6, 0}));
    EXPECT_EQ(front->get_volume(), 0.6);
}

TEST_F(SoundFrontEndTest, ReleasingAMuteKeyTogglesMuteOnceItIsLetGo) {
    // Each round starts and ends unmuted: the first release mutes, the one in releaseInOneStep
    // unmutes. That lets the second key start from the same state.
    for (int code : {ArcKey::ZERO, ArcKey::NUMPADZERO}) {
        key(true, code);
        gameStep();
        gameStep();
        EXPECT_FALSE(front->muted) << "held, not yet released";
        key(false, code);
        gameStep();
        EXPECT_TRUE(front->muted);
        gameStep();
        EXPECT_TRUE(front->muted) << "once per release";
        releaseInOneStep({code});
        EXPECT_FALSE(front->muted);
    }
}

TEST_F(SoundFrontEndTest, KeysTypedIntoATextFieldAreTextNotHotkeys) {
    // While the stage takes text input, a released key must not reach the hotkeys. The same key
    // works again as soon as text input ends.
    stage->set_textInput(true);
    releaseInOneStep({ArcKey::ZERO});
    releaseInOneStep({ArcKey::MINUS});
    EXPECT_FALSE(front->muted);
    EXPECT_EQ(front->get_volume(), 1);
    stage->set_textInput(false);
    releaseInOneStep({ArcKey::ZERO});
    EXPECT_TRUE(front->muted);
}

TEST_F(SoundFrontEndTest, VolumeKeysStepByATenthAndUnmute) {
    front->set_volume(0.5);
    front->muted = true;
    // A volume key both steps the volume and clears the mute. The steps run 0.5, 0.6, then down
    // twice to 0.4 and up to 0.5, compared with a tolerance because 0.1 has no exact binary form.
    releaseInOneStep({ArcKey::PLUS});
    EXPECT_FALSE(front->muted);
    EXPECT_DOUBLE_EQ(front->get_volume(), 0.6);
    releaseInOneStep({ArcKey::NUMPADMINUS});
    releaseInOneStep({ArcKey::MINUS});
    EXPECT_DOUBLE_EQ(front->get_volume(), 0.4);
    releaseInOneStep({ArcKey::NUMPADPLUS});
    EXPECT_DOUBLE_EQ(front->get_volume(), 0.5);
}

// Both keys would act on their own: the volume key would give 0.6 and clear the mute. Mute is the
// only one handled, so the volume stays at 0.5.
TEST_F(SoundFrontEndTest, MuteWinsOverAVolumeKeyReleasedInTheSameStep) {
    front->set_volume(0.5);
    releaseInOneStep({ArcKey::PLUS, ArcKey::ZERO});
    EXPECT_TRUE(front->muted);
    EXPECT_EQ(front->get_volume(), 0.5);
}

TEST_F(SoundFrontEndTest, AnEmptiedKeyListNeverMatches) {
    front->volumeUpKeys.clear();
    releaseInOneStep({ArcKey::PLUS});
    EXPECT_EQ(front->get_volume(), 1);
}

TEST_F(SoundFrontEndTest, VolumeStepsAddUpInDoublePrecision) {
    // Sums beyond the range are bounded: 0.95 + 0.1 ends at 1 and 0.05 - 0.1 at 0.
    front->set_volume(0.95);
    front->changeVolume(0.1);
    EXPECT_EQ(front->get_volume(), 1);
    front->set_volume(0.05);
    front->changeVolume(-0.1);
    EXPECT_EQ(front->get_volume(), 0);

    front->set_volume(1);
    // Ten steps of 0.1 down from 1 do not reach 0 exactly, since rounding leaves a tiny positive
    // rest. One more step goes below 0 and is bounded, which gives a clean 0 to count up from.
    for (int i = 0; i < 10; ++i) front->changeVolume(-0.1);
    EXPECT_GT(front->get_volume(), 0);
    EXPECT_LT(front->get_volume(), 1e-15);
    front->changeVolume(-0.1);
    EXPECT_EQ(front->get_volume(), 0);

    for (int i = 0; i < 10; ++i) front->changeVolume(0.1);
    // Compared exactly on purpose. Ten additions of 0.1 fall just short of 1, so any rounding of
    // the volume, or a step computed in single precision, would show here.
    EXPECT_EQ(front->get_volume(), 0.9999999999999999);
    front->changeVolume(0.1);
    EXPECT_EQ(front->get_volume(), 1);
}

/// The front end with what it plays heard: a loopback device stands in for the sound card.
class HeardSoundTest : public SoundFrontEndTest {
protected:
    void SetUp() override {
        // Opened before the base fixture makes the front end, so every sound of the test plays
        // into the loopback device. If it fails to open, the assertion leaves SetUp and the test
        // body is not run.
        ASSERT_TRUE(output.open()) << "the audio library opens no loopback device";
        SoundFrontEndTest::SetUp();
    }

    LoopbackOutput output;
};

TEST_F(HeardSoundTest, AnEffectStartedAfterAMuteOrAVolumeKeyIsHeardAtTheNewLevelFromItsFirstSample) {
    struct Case {
        const char*      name;
        bool             muted;
        double           volume;
        std::vector<int> keys;
        double           after;
    };
    // A short effect, as a menu's blip: it has ended before the key, and plays again after it.
    auto blip = flatSound(40);
    front->load(blip)->play();
    // This reference level comes from the device itself, at full volume. The later checks are
    // fractions of it, so they don't depend on how the output scales or pans a sound.
    const double level = output.heard(10);
    ASSERT_GT(level, 0.1) << "a centred sound at half scale";
    // The effect lasts 40 ms and 10 have been heard, so 50 more let it run out.
    output.heard(50);
    // The last number is the expected share of the reference level after the key: a step down from
    // 0.9 gives 0.8, a step up from 0.5 gives 0.6. Pressing volume up while muted also clears the
    // mute, so that case ends at 0.6 and not at 0.
    for (const Case& c : {Case{"mute", false, 1, {ArcKey::ZERO}, 0}, Case{"unmute", true, 1, {ArcKey::ZERO}, 1},
                          Case{"down", false, 0.9, {ArcKey::MINUS}, 0.8}, Case{"up", false, 0.5, {ArcKey::PLUS}, 0.6},
                          Case{"up from mute", true, 0.5, {ArcKey::PLUS}, 0.6}}) {
        SCOPED_TRACE(c.name);
        front->muted = c.muted;
        front->set_volume(c.volume);
        auto sound = front->load(blip);
        sound->play(true, 0);
        EXPECT_NEAR(output.heard(10), level * (c.muted ? 0 : c.volume), level * 0.02) << "before the key";
        output.heard(50);
        // Delivers the end of the channel, so that the sound counts as stopped. The key below then
        // finds no playing sound to update, and the new level must be taken up by the next play.
        gameStep();
        ASSERT_FALSE(sound->get_playing()) << "ended before the key";
        releaseInOneStep(c.keys);
        sound->play(true, 0);
        // Listens to the first 10 ms, before any further update of the front end. A level applied
        // only at the next step would still sound like the old one here.
        EXPECT_NEAR(output.heard(10), level * c.after, level * 0.02) << "the first samples after it";
        output.heard(50);
        gameStep();
    }
}

TEST_F(SoundFrontEndTest, LoadNeedsAnAssetOrAnAddress) {
    // With nothing to load, the result is null and the list stays empty. A sound taken from the
    // list first would be left there unused.
    EXPECT_EQ(front->load(nullptr), nullptr);
    EXPECT_EQ(front->list->length, 0) << "no sound is taken from the list";
    auto sound = front->load(BLIP, 0.3);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->get_exists());
    EXPECT_FALSE(sound->get_playing());
    EXPECT_EQ(sound->get_volume(), 0.3);
    EXPECT_EQ(sound->get_group(), front->defaultSoundGroup);
    EXPECT_EQ(front->list->length, 1);

    auto group = make<ArcSoundGroup>(0.5);
    // With its last argument set, load starts the sound at once. The group passed in takes the
    // place of the default sound group.
    auto started = front->load(BLIP, 1, true, group, false, true);
    EXPECT_TRUE(started->get_playing());
    EXPECT_EQ(started->get_group(), group);
    EXPECT_TRUE(started->looped);

    // An id without a sound is treated differently from null: the caller gets an existing sound of
    // length 0 that holds a place in the list.
    auto nothing = front->load("assets/sounds/none.wav");
    EXPECT_TRUE(nothing->get_exists()) << "a sound without data";
    EXPECT_EQ(nothing->get_length(), 0);
}

TEST_F(SoundFrontEndTest, PlayStartsARecycledSoundThatFreesItselfAtTheEnd) {
    auto sound = front->play(BLIP, 0.5);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_TRUE(sound->autoDestroy);
    // The step of 40 ms passes the clip's 34 ms, so the sound ends and frees itself. The next play
    // takes the same object, and the list still has one entry.
    frame(40);
    EXPECT_FALSE(sound->get_exists()) << "auto-destroyed after its 34 ms";
    EXPECT_EQ(front->play(BLIP), sound) << "the free sound is handed out again";
    EXPECT_EQ(front->list->length, 1);
}

// Unlike load, play leaves the sound free when there is nothing to play. Otherwise it would never
// end, and so never return to the list.
TEST_F(SoundFrontEndTest, PlayWithAnIdOfNoSoundPlaysNothing) {
    auto sound = front->play("assets/sounds/none.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_FALSE(sound->get_exists());
}

TEST_F(SoundFrontEndTest, PlayWithAnIdOfNoSoundDoesNotReplayAKilledEffect) {
    auto effect = front->load(BLIP);
    // A killed sound keeps its data. The next play reuses this object with an id that yields no
    // data, so the old data has to be dropped first, or the blip would sound again.
    effect->kill();
    EXPECT_EQ(front->play("assets/sounds/none.wav"), effect) << "the free sound is reused";
    EXPECT_FALSE(effect->get_playing());
    EXPECT_EQ(effect->get_sound(), nullptr);
}

TEST_F(SoundFrontEndTest, TheMusicObjectIsReusedForEveryTrack) {
    auto first = flatSound(5000);
    auto second = flatSound(8000);
    front->playMusic(first, 0.7);
    auto music = front->music;
    ASSERT_NE(music, nullptr);
    frame(300);
    // Kept so that the first track's channel can be checked after the switch. Its position stays
    // at 300 and the second track starts at 0 in a channel of its own.
    auto firstChannel = music->get_channel();
    front->playMusic(second, 0.4, false);
    EXPECT_EQ(front->music, music);
    EXPECT_EQ(firstChannel->get_position(), 300) << "the first track was stopped";
    EXPECT_EQ(music->get_channel()->get_position(), 0);
    EXPECT_EQ(music->get_length(), 8000);
    EXPECT_EQ(music->get_volume(), 0.4);
    EXPECT_FALSE(music->looped);
    EXPECT_TRUE(music->persist);
    EXPECT_FALSE(music->autoDestroy);
    EXPECT_EQ(music->get_group(), front->defaultMusicGroup);
    EXPECT_EQ(front->list->length, 0) << "the music is not a list sound";
    // The previous track was not looped. Looping again shows that the flag is set for each track
    // and not inherited from the reused object.
    front->playMusic(first);
    EXPECT_TRUE(music->looped) << "looped by default";
}

TEST_F(SoundFrontEndTest, AStateSwitchKeepsTheMusicAndFreesTheEffects) {
    front->playMusic(flatSound(5000));
    auto effect = front->load(BLIP);
    auto kept = front->load(BLIP);
    kept->persist = true;
    effect->play();
    // Without force, sounds marked persist survive, and the music is one of them. The effect is
    // stopped, freed and taken out of its group, so the next load hands it out, while the kept one
    // still exists and is passed over.
    front->destroy();
    EXPECT_TRUE(front->music->get_playing());
    EXPECT_FALSE(effect->get_exists());
    EXPECT_FALSE(effect->get_playing());
    EXPECT_EQ(effect->get_group(), nullptr);
    EXPECT_TRUE(kept->get_exists());
    EXPECT_EQ(front->load(BLIP), effect) << "handed out again";
}

TEST_F(SoundFrontEndTest, TheListHandsOutADestroyedSoundWholeAgain) {
    auto sound = front->load(BLIP);
    // A destroyed sound stays in the list but has lost its transform. Recycling has to make it
    // whole again: without a transform, the pan set below would not be stored.
    sound->destroy();
    auto again = front->list->recycle(&lang::Class::of<ArcSound>());
    EXPECT_EQ(again, sound) << "a destroyed sound is reused, not left behind";
    EXPECT_FALSE(again->isDestroyed());
    again->set_pan(0.5);
    EXPECT_EQ(again->get_pan(), 0.5) << "with a transform of its own before any load";
}

TEST_F(SoundFrontEndTest, AForcedDestroyEmptiesTheMusicSlotAndFreesEverySound) {
    front->playMusic(flatSound(5000));
    auto music = front->music;
    auto kept = front->load(BLIP);
    kept->persist = true;
    // With force, persist no longer protects anything. The music slot is emptied as well, and both
    // default groups end up without members.
    front->destroy(true);
    EXPECT_EQ(front->music, nullptr);
    EXPECT_FALSE(music->get_exists());
    EXPECT_FALSE(music->get_playing());
    EXPECT_FALSE(kept->get_exists());
    EXPECT_TRUE(front->defaultMusicGroup->sounds.empty());
    EXPECT_TRUE(front->defaultSoundGroup->sounds.empty());
}

TEST_F(SoundFrontEndTest, ACompletionMayReplaceTheMusicAndTheListAndTheStepGoesOn) {
    SoundFrontEnd* sounds = front;
    sounds->music = make<ArcSound>();
    sounds->music->loadEmbedded(flatSound(1000));
    sounds->music->play(false, 0, 20.0);
    // This replaces the music while the music's own callback runs. The front end must hold the old
    // sound until its update is over, or the callback and the sound would be destroyed in the
    // middle of the call.
    sounds->music->onComplete = [sounds] { sounds->music = make<ArcSound>(); };
    auto first = sounds->load(flatSound(1000));
    first->play(false, 0, 20.0);
    // The list is replaced while the step is going through it. The step has to finish on the old
    // list, since second is only in that one.
    first->onComplete = [sounds] { sounds->list = make<arc::ArcTypedGroup<ArcSound>>(); };
    auto second = sounds->load(flatSound(1000));
    second->play(false, 0, 20.0);
    int laterEnds = 0;
    second->onComplete = [&laterEnds] { ++laterEnds; };
    // Weak references watch the old music and list without keeping them alive, so the last check
    // can tell whether the front end let go of them.
    const std::weak_ptr<ArcSound>                     music = sounds->music;
    const std::weak_ptr<arc::ArcTypedGroup<ArcSound>> list = sounds->list;
    // The first step reaches 16 ms, short of the end time of 20. The second reaches 32, so the
    // callbacks and the key release fall into the same step.
    releaseInOneStep({ArcKey::ZERO});  // the playbacks end in the step that reads the release
    EXPECT_EQ(laterEnds, 1) << "the sound after the one that replaced the list ended in the same step";
    EXPECT_TRUE(sounds->muted) << "and the step went on to the keys";
    EXPECT_TRUE(music.expired() && list.expired()) << "what the completions let go of went after the step";
}

TEST_F(SoundFrontEndTest, FocusLossPausesEverySoundAndFocusResumesThoseThatPlayed) {
    front->playMusic(flatSound(5000));
    auto playing = front->load(flatSound(5000), 1, false, nullptr, false, true);
    auto paused = front->load(flatSound(5000), 1, false, nullptr, false, true);
    auto idle = front->load(BLIP);
    frame(100);
    paused->pause();
    front->onFocusLost();
    EXPECT_FALSE(front->music->get_playing());
    EXPECT_FALSE(playing->get_playing());
    // The clock runs on while the focus is away, yet the sound resumes at 100. The sound paused by
    // hand and the one that never played must both stay silent.
    clock->advance(3000);
    front->onFocus();
    EXPECT_TRUE(front->music->get_playing());
    EXPECT_TRUE(playing->get_playing());
    EXPECT_EQ(playing->get_channel()->get_position(), 100);
    EXPECT_FALSE(paused->get_playing());
    EXPECT_FALSE(idle->get_playing());
}

TEST_F(SoundFrontEndTest, PauseAndResumeReachTheMusicAndTheList) {
    front->playMusic(flatSound(5000));
    // Loaded and started in one call, so that both the music and a list sound are playing when the
    // pause comes.
    auto effect = front->load(flatSound(5000), 1, false, nullptr, false, true);
    front->pause();
    EXPECT_TRUE(front->music->get_paused());
    EXPECT_TRUE(effect->get_paused());
    front->resume();
    EXPECT_TRUE(front->music->get_playing());
    EXPECT_TRUE(effect->get_playing());
}

// A streamed sound starts at once and frees itself at the end, as one from play does, but it joins
// the group given by the caller.
TEST_F(SoundFrontEndTest, StreamPlaysAFileInTheGroupGiven) {
    storage.write("tune.wav", soundtest::waveBytes(900));
    auto group = make<ArcSoundGroup>();
    auto sound = front->stream(storage.file("tune.wav"), 0.5, false, group);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_EQ(sound->get_group(), group);
    EXPECT_TRUE(sound->autoDestroy);
}

TEST_F(SoundFrontEndTest, CacheDecodesSoundAssetsAhead) {
    // Emptied first, so that a sound found in the cache below was put there by this test. Ids that
    // name no sound return null.
    dais::Assets::cache.clear();
    EXPECT_EQ(front->cache("assets/images/bg.png"), nullptr);
    EXPECT_EQ(front->cache("assets/sounds/none.wav"), nullptr);
    auto beep = front->cache("arc/sounds/beep.ogg");
    ASSERT_NE(beep, nullptr);
    EXPECT_TRUE(dais::Assets::cache.hasSound("arc/sounds/beep.ogg"));
    front->cacheAll();
    EXPECT_TRUE(dais::Assets::cache.hasSound(BLIP));
    EXPECT_TRUE(dais::Assets::cache.hasSound("assets/sounds/zap.wav"));
}

// The program ends with std::exit while the music plays: the sound front end is destroyed with the statics, after
// the ones its sounds stop through (clock, mixer, device) were first used.
TEST(SoundAtExit, MusicStillPlayingWhenTheProgramEndsStopsCleanly) {
    // The statement runs in a child process, so std::exit doesn't end the test program. It is a
    // plain test without the fixture, as a TearDown would stop the sounds first. The exit code is
    // 0 only if destroying the statics, with music and an effect still playing, doesn't crash.
    EXPECT_EXIT(
        {
            keel::Clock::install(std::make_shared<keel::ManualClock>(0));
            ArcG::save = make<arc::ArcSave>();
            ArcG::sound = make<SoundFrontEnd>();
            ArcG::sound->playMusic(flatSound(60000));
            ArcG::sound->load(flatSound(1000), 1, false, nullptr, false, true);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
