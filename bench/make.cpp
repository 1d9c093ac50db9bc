#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "HeadlessEngine.h"
#include "arc/ArcBasic.h"
#include "arc/ArcSprite.h"
#include "lang/Object.h"
#include "lang/Step.h"

namespace {

/// The heap blocks the program has allocated (see the allocation functions at the end).
std::int64_t allocations = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the count

/// Reports the heap blocks allocated per object made since `before` ("allocations").
void allocationsPerObject(benchmark::State& state, std::int64_t before, std::int64_t made) {
    state.counters["allocations"] = static_cast<double>(allocations - before) / static_cast<double>(made);
}

using namespace arc;

/// Making an engine object and letting it go at once, outside any step: what a test or a loader pays.
template <class T>
void BM_MakeAndDrop(benchmark::State& state) {
    HeadlessEngine     engine;
    const std::int64_t before = allocations;
    for (auto _ : state) {
        std::shared_ptr<T> object = lang::make<T>();
        benchmark::DoNotOptimize(object.get());
        object = nullptr;
    }
    allocationsPerObject(state, before, state.iterations());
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

/// How an object of the benchmarks below is made: by `lang::make`, or by `std::make_shared` and the same second
/// phase, which costs the same but for the allocation and the step rule.
enum class Maker { Make, MakeShared };

template <class T, Maker maker>
std::shared_ptr<T> madeBy() {
    if constexpr (maker == Maker::Make) {
        return lang::make<T>();
    } else {
        auto object = std::make_shared<T>();
        lang::MakeAccess::construct(*object);
        return object;
    }
}

/// N objects kept from frame to frame, one in thirty of them replaced in each frame, so that each lives thirty frames
/// and is let go inside one: what a game pays for its shots and effects. Time per object made.
template <class T, Maker maker>
void BM_MakeKeptPastAFrame(benchmark::State& state) {
    const auto                      count = static_cast<size_t>(state.range(0));
    const size_t                    perFrame = count / 30;
    HeadlessEngine                  engine;
    std::vector<std::shared_ptr<T>> kept;
    for (size_t i = 0; i < count; ++i) kept.push_back(madeBy<T, maker>());
    size_t             next = 0;
    const std::int64_t before = allocations;
    for (auto _ : state) {
        lang::Step frame;
        for (size_t i = 0; i < perFrame; ++i) {
            kept[next] = madeBy<T, maker>();
            next = (next + 1) % count;
        }
    }
    const auto made = static_cast<int64_t>(state.iterations() * perFrame);
    allocationsPerObject(state, before, made);
    state.SetItemsProcessed(made);
}
BENCHMARK_TEMPLATE(BM_MakeKeptPastAFrame, ArcBasic, Maker::Make)->Arg(3000);
BENCHMARK_TEMPLATE(BM_MakeKeptPastAFrame, ArcBasic, Maker::MakeShared)->Arg(3000);
BENCHMARK_TEMPLATE(BM_MakeKeptPastAFrame, ArcSprite, Maker::Make)->Arg(3000);
BENCHMARK_TEMPLATE(BM_MakeKeptPastAFrame, ArcSprite, Maker::MakeShared)->Arg(3000);

}  // namespace

// Every allocation of the program counts, the same on both sides of a comparison.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// Out of line: inlined, the compiler takes its free for a mismatch with the operator new it pairs with.
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
