#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/group/ArcTypedGroup.h"

namespace {

using namespace arc;

/// Building a group of N members one `add` at a time, then one update and one draw pass over it. The members are
/// made before timing; the group is destroyed untimed.
void BM_GroupBuild(benchmark::State& state) {
    const int                              count = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<ArcBasic>> members;
    for (int i = 0; i < count; ++i) members.push_back(lang::make<ArcBasic>());
    for (auto _ : state) {
        auto group = lang::make<ArcGroup>();
        for (const auto& member : members) group->add(member);
        group->update(1.0 / 60);
        group->draw();
        benchmark::DoNotOptimize(group->length);
        state.PauseTiming();
        group->clear();
        state.ResumeTiming();
    }
    state.counters["members"] = count;
}
BENCHMARK(BM_GroupBuild)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
