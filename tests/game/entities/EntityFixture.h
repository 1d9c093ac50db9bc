#pragma once

#include <memory>
#include <vector>

#include "arc/ArcState.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "game/GameFixture.h"
#include "game/Reg.h"
#include "game/entities/virtual/Player.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/levelstuff/CollisionArray.h"

namespace gametest {

/// What the game's entities need around them, without the running loop: a state to hold them, a sound bank with
/// nothing loaded (so every sound is silent), tween and timer managers stepped by hand, a level of 26 x 15 empty
/// tiles, and a control box whose gameplay actions the test triggers by hand.
class EntityFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::Reg::soundBank = lang::make<game::helpers::SoundBank>();
        arc::ArcTween::globalManager = tweens;
        arc::ArcTimer::globalManager = timers;
        state = lang::make<arc::ArcState>();
        level = std::make_shared<game::helpers::levelstuff::CollisionArray>(std::vector<int>(26 * 15, 0), 26, 15, 16);
        controls = lang::make<game::helpers::ControlBox>();
        for (auto* action : {&controls->jump, &controls->jumpReleased, &controls->shoot, &controls->shootPressed,
                             &controls->shootReleased, &controls->moveLeft, &controls->moveRight, &controls->down})
            *action = lang::make<arc::ArcActionDigital>("test");
    }
    void TearDown() override {
        state->destroy();
        tweens->clear();
        tweens->destroy();
        timers->destroy();
        arc::ArcTween::globalManager = nullptr;
        arc::ArcTimer::globalManager = nullptr;
        game::entities::virtual_::Player::_controller = nullptr;
        GameFixture::TearDown();
    }

    /// Only the given actions triggered.
    void press(std::initializer_list<game::helpers::ControlBox::Action*> actions) {
        for (auto* action : {&controls->jump, &controls->jumpReleased, &controls->shoot, &controls->shootPressed,
                             &controls->shootReleased, &controls->moveLeft, &controls->moveRight, &controls->down})
            (*action)->triggered = false;
        for (auto* action : actions) (*action)->triggered = true;
    }
    /// Tween and timer managers, then the state's members, `times` times at 60 steps per second.
    void advance(int times = 1) {
        for (int i = 0; i < times; ++i) {
            tweens->update(STEP);
            timers->update(STEP);
            state->update(STEP);
        }
    }

    static constexpr double                                    STEP = 1.0 / 60;
    std::shared_ptr<arc::ArcTweenManager>                      tweens = lang::make<arc::ArcTweenManager>();
    std::shared_ptr<arc::ArcTimerManager>                      timers = lang::make<arc::ArcTimerManager>();
    std::shared_ptr<arc::ArcState>                             state;
    std::shared_ptr<game::helpers::levelstuff::CollisionArray> level;
    std::shared_ptr<game::helpers::ControlBox>                 controls;
};

}  // namespace gametest
