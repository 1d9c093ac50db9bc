#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "arc/ArcG.h"
#include "arc/addons/transition/ArcTransitionableState.h"
#include "arc/addons/transition/TransitionData.h"
#include "arc/math/ArcPoint.h"
#include "arc/system/LoopFixture.h"
#include "arc/tweens/ArcTween.h"

namespace transitiontest {

/// A transitionable state that notes its creation, updates and destruction in the loop journal.
class Screen : public arc::ArcTransitionableState {
public:
    static constexpr const char* CLASS_NAME = "test.TransitionScreen";
    std::string                  name = "screen";

    void create() override {
        looptest::note(name + ".create");
        arc::ArcTransitionableState::create();
    }
    void update(double elapsed) override {
        looptest::note(name + ".update");
        arc::ArcTransitionableState::update(elapsed);
    }
    void onDestroy() override {
        looptest::note(name + ".destroy");
        arc::ArcTransitionableState::onDestroy();
    }
    bool exiting() const { return isExiting(); }
};

inline std::shared_ptr<Screen> screen(const std::string& name, const std::shared_ptr<arc::TransitionData>& in = nullptr,
                                      const std::shared_ptr<arc::TransitionData>& out = nullptr) {
    auto made = lang::make<Screen>(in, out);
    made->name = name;
    return made;
}

/// Settings of a kind, duration and direction.
inline std::shared_ptr<arc::TransitionData> settings(const std::string& type, double duration = 0.1, double dx = 0,
                                                     double dy = 0) {
    auto direction = std::make_shared<arc::ArcPoint>();
    direction->set(dx, dy);
    return lang::make<arc::TransitionData>(type, 0xFFFFFFFF, duration, direction);
}

/// The engine on the loop fixture's 416 x 240 game at 60 steps per second; the class-wide transition settings are
/// put back afterwards.
class TransitionLoop : public looptest::LoopFixture {
protected:
    void TearDown() override {
        LoopFixture::TearDown();
        arc::ArcTween::globalManager = nullptr;
        arc::ArcTransitionableState::set_defaultTransIn(nullptr);
        arc::ArcTransitionableState::set_defaultTransOut(nullptr);
        arc::ArcTransitionableState::skipNextTransIn = false;
        arc::ArcTransitionableState::skipNextTransOut = false;
    }

    /// One update step (1/60 s).
    void step() { frame(17); }
    /// Steps until the condition holds; the number of steps taken, or nothing within `limit`.
    std::optional<int> stepsUntil(const std::function<bool()>& condition, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (condition()) return i;
        }
        return std::nullopt;
    }
    /// Makes `next` the current state through an ordinary switch and one step.
    void enter(const std::shared_ptr<arc::ArcState>& next) {
        arc::ArcG::switchState(next);
        step();
    }
};

}  // namespace transitiontest
