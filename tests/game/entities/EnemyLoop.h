#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/addons/util/ArcFSM.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/LevelLoop.h"
#include "game/entities/virtual/enemies/EnemyBase.h"
#include "lang/Class.h"

namespace gametest {

/// The level loop with robots: what their signals told, in order, and the state their machine is in.
class EnemyLoop : public LevelLoop {
protected:
    using EnemyBase = game::entities::virtual_::enemies::EnemyBase;

    /// A robot of kind T made for the state from a level object at (x, y), on the stage, its signals recorded.
    template <class T>
    std::shared_ptr<T> robot(double x, double y) {
        auto made = lang::make<T>(state.get(), x, y);
        listen(*made);
        return place(made);
    }
    void listen(EnemyBase& enemy) {
        enemy.sigAttracted->add(lang::detached([this](auto) { told.push_back("attracted"); }));
        enemy.sigStopped->add(lang::detached([this](auto) { told.push_back("stopped"); }));
        enemy.sigDefeated->add(lang::detached(
            [this](auto e) { told.push_back(e->get_alive() ? "defeated while alive" : "defeated after death"); }));
        enemy.sigKilled->add(lang::detached([this](auto) { told.push_back("killed"); }));
    }
    /// The short name of the machine's state class ("Patrol"), or "none".
    static std::string stateOf(const EnemyBase& enemy) {
        if (!enemy.fsm->stateClass) return "none";
        const std::string& name = enemy.fsm->stateClass->name();
        return name.substr(name.rfind('.') + 1);
    }
    /// Frames until the robot is in the named state; -1 when it is not within `limit`.
    int framesUntil(const EnemyBase& enemy, const std::string& stateName, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (stateOf(enemy) == stateName) return i;
        }
        return -1;
    }

    /// Pulls the robot and watches its slide until it is stunned; the pull comes between two frames, as
    /// the play state's bullet pass does it, and the first pulled frame is the second after it.
    struct Slide {
        int                 harmless = -1;  ///< pulled frame from which the robot is harmless
        int                 stopped = -1;   ///< pulled frame in which it stops and is stunned
        std::vector<double> speeds;
    };
    Slide pullAndWatch(EnemyBase& enemy, double speed) {
        enemy.affect(speed);
        frames(1);
        EXPECT_EQ(stateOf(enemy), "Affected") << "the pull is taken at the end of the next step";
        Slide slide;
        for (int frame = 1; frame <= 200 && slide.stopped < 0; ++frame) {
            frames(1);
            slide.speeds.push_back(enemy.velocity->get_x());
            if (slide.harmless < 0 && !enemy.isDangerous) slide.harmless = frame;
            if (enemy.get_isStunned()) slide.stopped = frame;
        }
        return slide;
    }
    /// The number of stun steps after which a stun of 3 s has run out, counted as the robot counts it.
    static int stunFrames() {
        double timer = 3.0;
        int    steps = 0;
        while (timer > 0) {
            timer -= STEP;
            ++steps;
        }
        return steps;
    }

    /// The seconds of one update step, as the game computes them at 60 steps per second.
    static constexpr double STEP = 1000.0 / 60 / 1000;

    std::vector<std::string> told;
};

}  // namespace gametest
