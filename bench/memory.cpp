// Memory per object: the heap bytes one more sprite costs (in use after making it and adding it to a group, over
// many sprites that share one graphic), and the resident set the process grows by for them. The goal is at most
// 1 KB per sprite.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "HeadlessEngine.h"
#include "arc/ArcSprite.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"

namespace {

using namespace arc;

double heapBytes() {
    return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd);
}

double residentBytes() {
    long  pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

/// N sprites of one shared 16 x 16 graphic, each made, given a velocity and added to a group, then drawn once so
/// whatever drawing makes lazily is counted too.
void BM_SpriteMemory(benchmark::State& state) {
    const int      count = static_cast<int>(state.range(0));
    HeadlessEngine engine;
    auto           graphic = ArcG::bitmap->create(16, 16, ArcColor(0xFF33AAFF));
    double         perSprite = 0, residentPerSprite = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double heapBefore = heapBytes(), residentBefore = residentBytes();
        state.ResumeTiming();
        auto group = lang::make<ArcTypedGroup<ArcSprite>>();
        for (int i = 0; i < count; ++i) {
            auto sprite = lang::make<ArcSprite>(ArcG::random->float_(0, 400), ArcG::random->float_(0, 224), graphic);
            sprite->velocity->set(ArcG::random->float_(-60, 60), ArcG::random->float_(-60, 60));
            group->add(sprite);
        }
        group->update(1.0 / 60);
        engine.drawPass([&] { group->draw(); });
        state.PauseTiming();
        perSprite = (heapBytes() - heapBefore) / count;
        residentPerSprite = (residentBytes() - residentBefore) / count;
        group->destroy();
        state.ResumeTiming();
    }
    state.counters["heapBytesPerSprite"] = perSprite;
    state.counters["residentBytesPerSprite"] = residentPerSprite;
}
BENCHMARK(BM_SpriteMemory)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
