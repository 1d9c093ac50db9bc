/*
 * Checks a bank that loads named sound effects through the sound front end and then finds, plays
 * and stops them by name. The effects live only until the front end is destroyed, as in a state
 * switch, so loadSounds has to run again after each one; only an effect played through the switch
 * is spared, and only once. Playing and stopping both depend on the static option
 * Reg::soundEnabled. The last test sends the output to a loopback device and measures how loud it
 * is.
 */
#include "game/helpers/SoundBank.h"

#include <gtest/gtest.h>

#include <string>

#include "arc/sound/ArcSoundTray.h"
#include "arc/sound/SoundFixture.h"
#include "dais/utils/AssetCache.h"
#include "dais/utils/Assets.h"
#include "game/Reg.h"
#include "support/LoopbackOutput.h"

using arc::ArcG;
using game::Reg;
using game::helpers::SoundBank;

namespace {

class SoundBankTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        Reg::staticInit();
        bank = lang::make<SoundBank>();
    }
    void TearDown() override {
        // Some tests turn Reg::soundEnabled off, and a static outlives the fixture, so Reg is set
        // up anew for whatever runs next.
        Reg::staticInit();
        SoundFixture::TearDown();
    }

    std::shared_ptr<SoundBank> bank;
};

struct Effect {
    const char* name;
    double      volume;
};

const Effect EFFECTS[] = {
    {"jump", 0.6},  {"zap", 0.1},       {"pull", 1},     {"hurt", 1},      {"points", 1},   {"land", 1},
    {"combo", 1},   {"tick", 1},        {"go", 1},       {"explosion", 1}, {"select", 0.2}, {"blip", 0.2},
    {"1up", 1},     {"powershot", 0.6}, {"charge", 0.6}, {"powerup", 1},   {"ghost", 1},    {"gameover", 1},
    {"boxdrop", 1}, {"spawnin", 1},     {"respawn", 1},
};

}  // namespace

TEST_F(SoundBankTest, LoadsTheTwentyOneEffectsFromTheirAssetsAtTheirVolumes) {
    EXPECT_EQ(bank->getSound("jump"), nullptr) << "nothing is loaded before loadSounds";
    bank->loadSounds();
    for (const Effect& effect : EFFECTS) {
        SCOPED_TRACE(effect.name);
        std::string path = std::string("assets/sounds/") + effect.name + ".wav";
        auto        sound = bank->getSound(effect.name);
        ASSERT_TRUE(sound);
        EXPECT_DOUBLE_EQ(sound->get_volume(), effect.volume);
        // Compares the sound data itself: the bank must use the very object that Assets hands out
        // for this path.
        EXPECT_EQ(sound->get_sound(), dais::Assets::getSound(path)) << "loaded from " << path;
        EXPECT_FALSE(sound->get_playing());
    }
    // Names are case-sensitive and unknown ones give null. "combo2" does exist as an asset, but
    // the bank does not offer it.
    for (const char* missing : {"combo2", "combo3", "Jump", "kill"}) EXPECT_EQ(bank->getSound(missing), nullptr);
}

TEST_F(SoundBankTest, TheBankVolumeScalesEveryEffectAtTheNextLoad) {
    // Set before loadSounds, because the factor is applied there: jump gets 0.6 * 0.5 = 0.3 and
    // land 1 * 0.5 = 0.5.
    bank->soundVolume = 0.5;
    bank->loadSounds();
    EXPECT_DOUBLE_EQ(bank->getSound("jump")->get_volume(), 0.3);
    EXPECT_DOUBLE_EQ(bank->getSound("land")->get_volume(), 0.5);
}

TEST_F(SoundBankTest, PlayingAgainRestartsUnlessToldNotTo) {
    bank->loadSounds();
    auto jump = bank->getSound("jump");
    bank->playSound("jump");
    frame(50);
    EXPECT_EQ(jump->get_time(), 50);
    // With false, a sound that is already playing runs on from 50 ms; the default call below sends
    // it back to 0.
    bank->playSound("jump", false);
    EXPECT_EQ(jump->get_time(), 50);
    bank->playSound("jump");
    EXPECT_EQ(jump->get_time(), 0);
    EXPECT_TRUE(jump->get_playing());
    bank->stopSound("jump");
    EXPECT_FALSE(jump->get_playing());
    // An unknown name must simply do nothing.
    bank->playSound("kill");
}

TEST_F(SoundBankTest, TheSoundOptionGatesPlayAndStop) {
    bank->loadSounds();
    auto charge = bank->getSound("charge");
    bank->playSound("charge");
    Reg::soundEnabled = false;
    EXPECT_FALSE(bank->get_soundOn());
    // With the option off, stopSound does nothing either.
    bank->stopSound("charge");
    EXPECT_TRUE(charge->get_playing()) << "a sound started before the option went off keeps playing";
    bank->playSound("zap");
    EXPECT_FALSE(bank->getSound("zap")->get_playing());
}

TEST_F(SoundBankTest, EffectsDestroyedOrReusedByTheFrontEndStaySilent) {
    bank->loadSounds();
    auto jump = bank->getSound("jump");
    ArcG::sound->destroy();  // a state switch
    // The test still holds the sound object, but the bank must no longer offer it.
    EXPECT_EQ(bank->getSound("jump"), nullptr);
    bank->playSound("jump");
    EXPECT_FALSE(jump->get_playing());

    // The front end hands the destroyed objects out again for other sounds.
    for (int i = 0; i < 21; ++i) ArcG::sound->load("assets/sounds/combo2.wav");
    // The object counts as existing again, so that flag alone cannot tell the bank that jump is no
    // longer its own.
    EXPECT_TRUE(jump->get_exists());
    bank->playSound("jump");
    EXPECT_FALSE(jump->get_playing()) << "combo2 played in jump's place";

    // Only a new load gives the bank a jump that it may play.
    bank->loadSounds();
    bank->playSound("jump");
    EXPECT_TRUE(bank->getSound("jump")->get_playing());
}

TEST_F(SoundBankTest, AnEffectPlayedThroughASwitchIsHeardToItsEndAndGoesWithTheNextSwitch) {
    bank->loadSounds();
    auto select = bank->getSound("select");
    // Has to come before the destroy below, which would otherwise take the sound away like the
    // rest.
    bank->playSoundThroughSwitch("select");
    ArcG::sound->destroy();  // the switch a menu's confirmation leads to
    frame(100);
    EXPECT_TRUE(select->get_playing());
    EXPECT_EQ(select->get_time(), 100);
    // Loading the bank again must not cut off or restart the old sound, which is 100 ms in and
    // still has 50 to go.
    bank->loadSounds();  // the next screen's menu
    frame(100);          // past its 150 ms
    EXPECT_FALSE(select->get_playing());
    // Once finished it is silent but still there; the next destroy, just below, is the one that
    // removes it.
    EXPECT_TRUE(select->get_exists());
    ArcG::sound->destroy();
    EXPECT_FALSE(select->get_exists());

    bank->loadSounds();
    Reg::soundEnabled = false;
    bank->playSoundThroughSwitch("select");
    EXPECT_FALSE(bank->getSound("select")->get_playing()) << "the sound option gates it too";
}

TEST_F(SoundBankTest, AGameResetWhileAnEffectPlaysThroughASwitchLeavesNoEffectPersistent) {
    bank->loadSounds();
    bank->playSoundThroughSwitch("select");
    ArcG::sound->destroy(true);  // a game reset
    bank->loadSounds();          // on the freed sounds, the one that played among them
    // A persist mark left on a reused object would carry an ordinary effect through later
    // switches.
    for (const Effect& effect : EFFECTS) EXPECT_FALSE(bank->getSound(effect.name)->persist) << effect.name;
}

TEST_F(SoundBankTest, MusicPauseAndResumeNeedMusic) {
    // No music has been started yet, so both calls must pass without effect.
    bank->pauseMusic();
    bank->resumeMusic();
    ArcG::sound->playMusic("assets/sounds/land.wav");
    bank->pauseMusic();
    EXPECT_TRUE(ArcG::sound->music->get_paused());
    bank->resumeMusic();
    EXPECT_TRUE(ArcG::sound->music->get_playing());
}

/// The bank with what it plays heard: a loopback device stands in for the sound card, and the effects it names
/// are decoded anew onto it.
class HeardBankTest : public SoundBankTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(output.open()) << "the audio library opens no loopback device";
        // Runs once the loopback device is open and before the bank is made, so that the bank's
        // sounds are decoded for that device.
        forgetDecoded();
        SoundBankTest::SetUp();
    }
    void TearDown() override {
        SoundBankTest::TearDown();
        forgetDecoded();
    }
    /// Sound data of the program's device would not play on the loopback one, nor this one's after it.
    static void forgetDecoded() {
        for (const char* id : {BLIP, BEEP}) dais::Assets::cache.removeSound(id);
    }

    static constexpr const char* BLIP = "assets/sounds/blip.wav";
    static constexpr const char* BEEP = "arc/sounds/beep.ogg";
    LoopbackOutput               output;
};

TEST_F(HeardBankTest, TheVolumeOverlaysBeepIsHeardAtTheLevelOfAMenuBlip) {
    bank->loadSounds();
    bank->playSound("blip");
    // The steady part of each: past the attack, before the blip fades out from 15 ms on.
    output.heard(5);
    // Measures from 5 to 15 ms into the blip, as the call above has used up the first 5.
    const double blip = output.heard(10);
    // Lets the blip run out, so that it does not add to the level of the beep.
    output.heard(100);
    // A silent blip would make the ratios below meaningless.
    ASSERT_GT(blip, 0.01);
    ASSERT_TRUE(dais::Assets::exists(BEEP));
    lang::make<arc::ArcSoundTray>()->show();
    output.heard(5);
    const double beep = output.heard(10);
    // The limits are the same ratio both ways, since 1 / 0.8 = 1.25: a blip of 0.1 allows a beep
    // between 0.08 and 0.125.
    EXPECT_GT(beep, blip * 0.8);
    EXPECT_LT(beep, blip * 1.25);
}
