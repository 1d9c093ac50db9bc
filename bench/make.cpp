#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "HeadlessEngine.h"
#include "arc/ArcBasic.h"
#include "arc/ArcSprite.h"
#include "lang/Object.h"
#include "lang/Step.h"

namespace {

using namespace arc;

/// Making an engine object and letting it go at once, outside any step: what a test or a loader pays.
template <class T>
void BM_MakeAndDrop(benchmark::State& state) {
    HeadlessEngine engine;
    for (auto _ : state) {
        std::shared_ptr<T> object = lang::make<T>();
        benchmark::DoNotOptimize(object.get());
        object = nullptr;
    }
}
BENCHMARK_TEMPLATE(BM_MakeAndDrop, ArcBasic);
BENCHMARK_TEMPLATE(BM_MakeAndDrop, ArcSprite);

/// N objects made and let go during one frame, the frame's end freeing them: what a game pays for its bullets and
/// particles. Time per object.
template <class T>
void BM_MakeAndDropInAFrame(benchmark::State& state) {
    const auto     count = static_cast<int>(state.range(0));
    HeadlessEngine engine;
    for (auto _ : state) {
        lang::Step frame;
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<T> object = lang::make<T>();
            benchmark::DoNotOptimize(object.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_MakeAndDropInAFrame, ArcBasic)->Arg(1000);
BENCHMARK_TEMPLATE(BM_MakeAndDropInAFrame, ArcSprite)->Arg(1000);

}  // namespace
