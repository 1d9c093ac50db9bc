#pragma once

#include <memory>
#include <string>

#include "GameFixture.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFixture.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "dais/text/EmbeddedFonts.h"
#include "dais/text/Font.h"
#include "game/helpers/SoundBank.h"

namespace gametest {

/// The game's statics with the sound bank as `Reg.init` leaves it (made, nothing loaded: a menu or a play state's
/// start loads it) on a silent sound front end, the embedded fonts, and a tween manager of its own stepped by hand.
class PresentationFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        soundtest::startSound(clock);
        game::Reg::soundBank = lang::make<game::helpers::SoundBank>();
        dais::Font::clearRegistry();
        dais::EmbeddedFonts::registerAll();
        tweens = lang::make<arc::ArcTweenManager>();
        arc::ArcTween::globalManager = tweens;
    }
    void TearDown() override {
        tweens->clear();
        tweens->destroy();
        arc::ArcTween::globalManager = nullptr;
        dais::Font::clearRegistry();
        game::Reg::soundBank = nullptr;
        soundtest::stopSound();
        GameFixture::TearDown();
    }

    /// The bank's effects as the start of a play state loads them, for what plays only during play.
    static void loadSoundsAsPlayDoes() { game::Reg::soundBank->loadSounds(); }
    /// Whether the bank's effect was started since the last ask; asking stops and rewinds it.
    bool played(const std::string& name) {
        auto sound = game::Reg::soundBank->getSound(name);
        bool playing = sound && sound->get_playing();
        if (playing) sound->stop();
        return playing;
    }

    std::shared_ptr<keel::ManualClock>    clock = std::make_shared<keel::ManualClock>(1000);
    std::shared_ptr<arc::ArcTweenManager> tweens;
};

}  // namespace gametest
