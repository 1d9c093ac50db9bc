/*
 * Plays short sounds through the music box and checks which track is current, what plays at its
 * end and when a request is ignored. Most tests use a box of their own with three tracks;
 * `get_instance` gives the shared one with the game's playlist. `frame` moves the sound time on,
 * and a track's end is handled within it, which is how the modes get to choose what follows. The
 * box keeps a name and a number for the current track, while the sound itself lives in
 * `ArcG::sound->music`, so both sides are checked.
 */
#include "game/helpers/MusicBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/math/ArcRandom.h"
#include "arc/sound/SoundFixture.h"
#include "dais/utils/Assets.h"
#include "game/Reg.h"

using arc::ArcG;
using game::Reg;
using game::helpers::Modes;
using game::helpers::MusicBox;

namespace {

// Short tracks, so their ends come within a few frames: 70 ms, 160 ms and 110 ms.
const std::string LAND = "assets/sounds/land.wav";
const std::string JUMP = "assets/sounds/jump.wav";
const std::string ZAP = "assets/sounds/zap.wav";

class MusicBoxTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // The sound switch in Reg is shared by all tests and one of them turns it off, so it is
        // reset before and after each test.
        Reg::staticInit();
        // A fixed seed makes the random picks the same in each run.
        ArcG::random = lang::make<arc::ArcRandom>(7);
        for (const std::string& track : {LAND, JUMP, ZAP}) box->addToPlaylist(track);
    }
    void TearDown() override {
        ArcG::random = nullptr;
        Reg::staticInit();
        SoundFixture::TearDown();
    }

    /// Runs the sound time on until the music has reached its end once.
    void toTheEnd(int ms = 200) { frame(ms); }

    // False gives a box with an empty playlist, apart from the shared instance. The member is made
    // anew for each test.
    std::shared_ptr<MusicBox> box = std::make_shared<MusicBox>(false);
};

}  // namespace

TEST_F(MusicBoxTest, TheGamesBoxStartsWithTheSixTracks) {
    auto first = MusicBox::get_instance();
    EXPECT_EQ(MusicBox::get_instance(), first);
    EXPECT_EQ(first->get_mode(), Modes::single);
    EXPECT_EQ(first->get_volume(), 1.0);
    // Track numbers count from 1. A new box already stands at number 1 although no track has been
    // started, as the empty name shows.
    EXPECT_EQ(first->currentTrackNum, 1);
    EXPECT_EQ(first->currentTrack, "");
    EXPECT_EQ(first->get_playList(), (std::vector<std::string>{
                                         "assets/music/Holberd - Minuet in G major.ogg",
                                         "assets/music/Tessaly - Minuetto.ogg",
                                         "assets/music/Varnel - Te Deum.ogg",
                                         "assets/music/Vennick - Requiem - Dies irae.ogg",
                                         "assets/music/Vennick - Turkish March.ogg",
                                         "assets/music/Strauven - Canon in D Major.ogg",
                                     }));
    for (const std::string& track : first->get_playList()) EXPECT_TRUE(dais::Assets::exists(track)) << track;
    // Index 4 is track number 5. Two steps forward pass 6 and wrap to the first track, and one
    // step back wraps to the last.
    first->play(first->get_playList()[4]);
    EXPECT_EQ(first->currentTrackNum, 5);
    EXPECT_TRUE(ArcG::sound->music->get_playing());
    first->playNextTrack();
    EXPECT_EQ(first->currentTrackNum, 6);
    first->playNextTrack();
    EXPECT_EQ(first->currentTrack, first->get_playList()[0]);
    first->playPreviousTrack();
    EXPECT_EQ(first->currentTrackNum, 6);
    EXPECT_TRUE(ArcG::sound->music->get_playing());
}

TEST_F(MusicBoxTest, AListHoldsEachTrackOnce) {
    // A repeated track is refused with false and the order stays as it was.
    EXPECT_FALSE(box->addToPlaylist(LAND));
    EXPECT_EQ(box->get_playList(), (std::vector<std::string>{LAND, JUMP, ZAP}));
    EXPECT_TRUE(std::make_shared<MusicBox>(false)->get_playList().empty());
}

TEST_F(MusicBoxTest, PlayTrackLeavesTheSameTrackPlayingUnlessForced) {
    box->playTrack(JUMP);
    // A restart gives the music a new channel, so comparing channels tells a track left alone from
    // one started again.
    auto channel = ArcG::sound->music->get_channel();
    // 50 ms is well inside this 160 ms track, so it is still playing when it is asked for again.
    frame(50);
    box->playTrack(JUMP);
    EXPECT_EQ(ArcG::sound->music->get_channel(), channel);
    box->playTrack(JUMP, true);
    EXPECT_NE(ArcG::sound->music->get_channel(), channel);
    EXPECT_EQ(ArcG::sound->music->get_time(), 0);
    EXPECT_EQ(box->currentTrackNum, 2);
}

TEST_F(MusicBoxTest, ATrackOutsideTheListCountsAsNumberZero) {
    box->play("assets/sounds/go.wav");
    // From number zero the next track is the first of the list, and the previous one wraps round
    // to the last.
    EXPECT_EQ(box->currentTrackNum, 0);
    box->playNextTrack();
    EXPECT_EQ(box->currentTrack, LAND);
    box->play("assets/sounds/go.wav");
    box->playPreviousTrack();
    EXPECT_EQ(box->currentTrack, ZAP);
}

TEST_F(MusicBoxTest, WhatEachModeDoesAtTheEndOfATrack) {
    box->setMode(Modes::loop);
    box->play(LAND);
    // Looping is left to the sound itself, so the end of the track does not have to start
    // anything.
    EXPECT_TRUE(ArcG::sound->music->looped);
    toTheEnd();
    EXPECT_TRUE(ArcG::sound->music->get_playing()) << "loop";

    // Single and shuffle both stop at the end and keep the finished track as the current one.
    for (Modes mode : {Modes::single, Modes::shuffle}) {
        box->setMode(mode);
        box->play(LAND);
        EXPECT_FALSE(ArcG::sound->music->looped);
        toTheEnd();
        EXPECT_FALSE(ArcG::sound->music->get_playing()) << static_cast<int>(mode);
        EXPECT_EQ(box->currentTrack, LAND);
    }

    for (Modes mode : {Modes::normal, Modes::loopAll}) {
        SCOPED_TRACE(static_cast<int>(mode));
        box->setMode(mode);
        box->play(JUMP);
        EXPECT_FALSE(ArcG::sound->music->looped);
        // One frame of 200 ms outlasts the longest track, and a track started at that end waits
        // for the next frame. Each call therefore moves exactly one track on: JUMP, ZAP, LAND,
        // JUMP.
        toTheEnd();
        EXPECT_EQ(box->currentTrack, ZAP);
        EXPECT_TRUE(ArcG::sound->music->get_playing()) << "the next track plays on after the end was handled";
        toTheEnd();
        EXPECT_EQ(box->currentTrack, LAND) << "after the last, the first";
        EXPECT_TRUE(ArcG::sound->music->get_playing());
        toTheEnd();
        EXPECT_EQ(box->currentTrack, JUMP) << "and on through the list";
    }
}

TEST_F(MusicBoxTest, TheEndOfATrackWhoseBoxIsGoneStartsNothing) {
    auto gone = std::make_shared<MusicBox>(false);
    for (const std::string& track : {LAND, JUMP, ZAP}) gone->addToPlaylist(track);
    gone->setMode(Modes::normal);
    gone->play(JUMP);
    // The check makes sure that an end handler is really set; without one the silence expected
    // below would prove nothing.
    ASSERT_TRUE(ArcG::sound->music->onComplete);
    // This drops the test's reference to the box while its handler stays on the music. A handler
    // that kept the box alive would start ZAP at the end of JUMP.
    gone = nullptr;
    toTheEnd();
    EXPECT_FALSE(ArcG::sound->music->get_playing()) << "no box is left to play the next track";
}

TEST_F(MusicBoxTest, StoppingOrAGameResetLetsTheSameTrackStartAgain) {
    box->setMode(Modes::loop);
    box->playTrack(LAND);
    box->stopMusic();
    // Stopping clears the name; otherwise the next `playTrack` would take LAND for the track
    // already playing and do nothing.
    EXPECT_EQ(box->currentTrack, "");
    EXPECT_FALSE(ArcG::sound->music->get_playing());
    box->playTrack(LAND);
    EXPECT_TRUE(ArcG::sound->music->get_playing());

    ArcG::sound->destroy(true);  // what a game reset does to every sound
    // Here the box was not told of the stop and still has LAND as its current track, so the name
    // alone cannot decide whether to start it.
    box->playTrack(LAND);
    ASSERT_TRUE(ArcG::sound->music);
    EXPECT_TRUE(ArcG::sound->music->get_playing());
}

TEST_F(MusicBoxTest, VolumeIsCappedAndAppliesToLaterTracks) {
    // The setter returns the volume it kept, here 1.5 cut to 1.
    EXPECT_EQ(box->set_volume(1.5), 1.0);
    box->play(LAND);
    EXPECT_EQ(box->set_volume(0.2), 0.2);
    // A change of volume leaves the playing track at its old level and takes effect with the next
    // `play`.
    EXPECT_EQ(ArcG::sound->music->get_volume(), 1.0);
    box->play(JUMP);
    EXPECT_DOUBLE_EQ(ArcG::sound->music->get_volume(), 0.2);
}

TEST_F(MusicBoxTest, NothingPlaysWhileSoundIsOff) {
    box->play(LAND);
    ArcG::sound->music->stop();
    Reg::soundEnabled = false;
    box->playTrack(JUMP);
    // A request made while sound is off leaves the current track unchanged, so JUMP can still be
    // started once sound is back on.
    EXPECT_EQ(box->currentTrack, LAND);
    EXPECT_FALSE(ArcG::sound->music->get_playing());
    box->playNextTrack();
    EXPECT_EQ(box->currentTrackNum, 2) << "the number still moves";
    Reg::soundEnabled = true;
    box->playTrack(JUMP);
    EXPECT_TRUE(ArcG::sound->music->get_playing());
    // The box has a switch of its own beside the global one, and either of them off is enough to
    // refuse a track.
    box->musicEnabled = false;
    box->playTrack(ZAP);
    EXPECT_EQ(box->currentTrack, JUMP);
}

TEST_F(MusicBoxTest, ARandomTrackIsNeverTheCurrentOne) {
    box->play(LAND);
    // With three tracks, a pick that could repeat the current one would pass twenty rounds by luck
    // about three times in ten thousand.
    for (int i = 0; i < 20; ++i) {
        std::string before = box->currentTrack;
        box->playRandomTrack();
        EXPECT_NE(box->currentTrack, before);
    }
    auto single = std::make_shared<MusicBox>(false);
    single->addToPlaylist(LAND);
    // With a single track in the list no random pick is made, and nothing becomes current even
    // though no track was playing.
    single->playRandomTrack();
    EXPECT_EQ(single->currentTrack, "");
}
