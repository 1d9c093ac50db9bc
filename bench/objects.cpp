#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "HeadlessEngine.h"
#include "arc/ArcSprite.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/BitmapData.h"

namespace {

using namespace arc;

/// One frame of the game's object loop with N moving 8 x 8 sprites that bounce off each other: the group's update,
/// `ArcG::collide` of the group with itself, and the draw pass of one camera (lock, draw, render) into a hidden
/// window, ending when the stage has rendered. Sprites keep moving inside the 416 x 240 world.
void BM_ObjectFrame(benchmark::State& state) {
    const int      count = static_cast<int>(state.range(0));
    HeadlessEngine engine;
    auto&          camera = engine.camera;

    auto graphic = ArcG::bitmap->create(8, 8, ArcColor(0xFFFFCC00));
    auto group = lang::make<ArcTypedGroup<ArcSprite>>();
    for (int i = 0; i < count; ++i) {
        auto sprite = lang::make<ArcSprite>(ArcG::random->float_(0, 408), ArcG::random->float_(0, 232), graphic);
        sprite->velocity->set(ArcG::random->float_(-60, 60), ArcG::random->float_(-60, 60));
        sprite->elasticity = 1;
        group->add(sprite);
    }
    auto keepInside = [](ArcSprite& sprite) {
        if (sprite.get_x() < 0 || sprite.get_x() > 408) sprite.velocity->set_x(-sprite.velocity->get_x());
        if (sprite.get_y() < 0 || sprite.get_y() > 232) sprite.velocity->set_y(-sprite.velocity->get_y());
    };
    int pairs = 0;
    for (auto _ : state) {
        group->update(1.0 / 60);
        group->forEach(keepInside);
        ArcG::collide(group.get(), nullptr, lang::detached([&pairs](ArcObject*, ArcObject*) { ++pairs; }));
        camera->update(1.0 / 60);
        engine.drawFrame([&] { group->draw(); });
    }
    state.counters["sprites"] = count;
    state.counters["pairsPerFrame"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);

    group->destroy();
}
BENCHMARK(BM_ObjectFrame)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
