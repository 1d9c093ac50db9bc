#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "CrowdedScene.h"
#include "HeadlessEngine.h"
#include "arc/ArcSprite.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"
#include "keel/gl/GL.h"

namespace {

using namespace arc;
using Clock = std::chrono::steady_clock;

constexpr int SETTLE_FRAMES = 60;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// N moving 16 x 16 sprites at zoom 2 in the 832 x 480 window, wrapping round the 416 x 240 world. The timed frame
/// is the group's update, the camera's draw pass, the stage's render and `glFinish`; the counters split it into
/// the engine's CPU (update and batches) and the submit (render and finish). The scene runs a second untimed
/// first, so caches, pools and the driver's buffers have settled.
void BM_SceneFrame(benchmark::State& state) {
    const int      count = static_cast<int>(state.range(0));
    HeadlessEngine engine;

    auto group = makeCrowdedScene(count);
    auto frame = [&](double& engineMs, double& submitMs) {
        auto start = Clock::now();
        group->update(1.0 / 60);
        group->forEach(wrapRoundScreen);
        engine.camera->update(1.0 / 60);
        engine.drawPass([&] { group->draw(); });
        engineMs += millisecondsSince(start);
        start = Clock::now();
        engine.stage->render();
        KEEL_GL(glFinish());
        submitMs += millisecondsSince(start);
    };

    double engineMs = 0, submitMs = 0;
    for (int i = 0; i < SETTLE_FRAMES; ++i) frame(engineMs, submitMs);
    engineMs = submitMs = 0;
    for (auto _ : state) frame(engineMs, submitMs);

    double frames = static_cast<double>(state.iterations());
    state.counters["sprites"] = count;
    state.counters["engineMs"] = engineMs / frames;
    state.counters["submitMs"] = submitMs / frames;
    state.counters["engineNsPerSprite"] = engineMs * 1e6 / frames / count;
    state.counters["drawCalls"] = engine.stage->drawCalls();
    group->destroy();
}
BENCHMARK(BM_SceneFrame)->Arg(200)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
