#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "CrowdedScene.h"
#include "HeadlessEngine.h"
#include "arc/ArcSprite.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"

namespace {

using namespace arc;

/// How every collide benchmark runs: the scene changes from frame to frame, so a fixed 60 timed frames, which two
/// builds then time alike.
void timedFrames(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
}

/// Runs the group's frames (update, then `mover` on each member) and times only `ArcG::collide` of the group with
/// itself, after 30 untimed frames; reports the sprites and the pairs found a frame.
template <typename Mover>
void timeCollides(benchmark::State& state, ArcTypedGroup<ArcSprite>& group, Mover mover) {
    long pairs = 0;
    auto step = [&] {
        group.update(1.0 / 60);
        group.forEach(mover);
        auto start = std::chrono::steady_clock::now();
        ArcG::collide(&group, nullptr, lang::detached([&pairs](ArcObject*, ArcObject*) { ++pairs; }));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 30; ++i) step();
    pairs = 0;
    for (auto _ : state) state.SetIterationTime(step());
    state.counters["sprites"] = static_cast<double>(group.length);
    state.counters["pairsPerFrame"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
    group.destroy();
}

/// `ArcG::collide` of a group of N moving 8 x 8 bouncing sprites with itself at constant density: the world grows
/// with N so that every 416 x 240 screen holds 1,000 sprites, as the crowded bench scene at 1,000 does. Only the
/// collide is timed; the update that moves the sprites between frames is not.
void BM_CollideConstantDensity(benchmark::State& state) {
    const int      count = static_cast<int>(state.range(0));
    HeadlessEngine engine;
    const double   scale = std::sqrt(count / 1000.0);
    const double   width = 416 * scale, height = 240 * scale;
    ArcG::worldBounds->set(0, 0, width, height);

    auto graphic = ArcG::bitmap->create(8, 8, ArcColor(0xFFFFCC00));
    auto group = lang::make<ArcTypedGroup<ArcSprite>>();
    for (int i = 0; i < count; ++i) {
        auto sprite =
            lang::make<ArcSprite>(ArcG::random->float_(0, width - 8), ArcG::random->float_(0, height - 8), graphic);
        sprite->velocity->set(ArcG::random->float_(-60, 60), ArcG::random->float_(-60, 60));
        sprite->elasticity = 1;
        group->add(sprite);
    }
    auto keepInside = [&](ArcSprite& sprite) {
        if (sprite.get_x() < 0 || sprite.get_x() > width - 8) sprite.velocity->set_x(-sprite.velocity->get_x());
        if (sprite.get_y() < 0 || sprite.get_y() > height - 8) sprite.velocity->set_y(-sprite.velocity->get_y());
    };
    timeCollides(state, *group, keepInside);
}
BENCHMARK(BM_CollideConstantDensity)->Arg(1000)->Arg(5000)->Arg(20000)->Apply(timedFrames);

/// `ArcG::collide` of the crowded bench scene: N moving 16 x 16 sprites wrapping round the 416 x 240 world, with
/// the world rectangle and divisions that start-up leaves (-10, -10, 436, 260; 6). Only the collide is timed.
void BM_CollideCrowded(benchmark::State& state) {
    const int      count = static_cast<int>(state.range(0));
    HeadlessEngine engine;
    ArcG::worldBounds->set(-10, -10, 436, 260);
    ArcG::worldDivisions = 6;

    auto group = makeCrowdedScene(count);
    timeCollides(state, *group, wrapRoundScreen);
}
BENCHMARK(BM_CollideCrowded)->Arg(200)->Arg(1000)->Arg(5000)->Arg(20000)->Apply(timedFrames);

}  // namespace
