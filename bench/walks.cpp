// The engine's walks over its lists, each beside a plain loop over the same objects, at 100 to 16,000 entries: a
// tween manager's update, short tweens that end and are replaced all the time, a timer manager's update, a signal's
// dispatch (to one listener too), a sprite group's setter and a group's take-outs. Each reports the time per entry
// ("per_entry"), which a linear walk keeps flat as the list grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "HeadlessEngine.h"
#include "arc/ArcBasic.h"
#include "arc/ArcSprite.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/group/ArcTypedSpriteGroup.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/util/ArcSignal.h"
#include "lang/Object.h"

namespace {

using namespace arc;

constexpr double STEP = 1.0 / 60;
/// Short tweens last this many steps, so about one in this many ends on each step.
constexpr int SHORT_STEPS = 30;

void perEntry(benchmark::State& state, int entries) {
    state.counters["per_entry"] =
        benchmark::Counter(entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark* bench) {
    for (int entries : {100, 1000, 4000, 16000}) bench->Arg(entries);
}

// tweens

/// A manager of `count` looping number tweens.
std::shared_ptr<ArcTweenManager> loopingTweens(int count) {
    auto manager = lang::make<ArcTweenManager>();
    for (int i = 0; i < count; ++i) manager->num(0, 1, 1, TweenOptions{.type = ArcTween::LOOPING});
    return manager;
}

void BM_TweenManagerUpdate(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    auto       manager = loopingTweens(count);
    for (auto _ : state) manager->update(STEP);
    perEntry(state, count);
    manager->destroy();
}
BENCHMARK(BM_TweenManagerUpdate)->Apply(sizes);

/// The same tweens stepped by a plain loop over the manager's list: the cost of a tween's own step.
void BM_TweenPlainLoop(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    auto       manager = loopingTweens(count);
    for (auto _ : state) {
        const auto& tweens = manager->get_tweens();
        for (size_t i = 0; i < tweens.size(); ++i) tweens[i]->update(STEP);
    }
    perEntry(state, count);
    manager->destroy();
}
BENCHMARK(BM_TweenPlainLoop)->Apply(sizes);

/// A one-shot number tween of `SHORT_STEPS` steps, `done` of them already run.
void addShortTween(ArcTweenManager& manager, int done) {
    auto tween = manager.num(0, 1, SHORT_STEPS * STEP);
    tween->set_percent(static_cast<double>(done) / SHORT_STEPS);
}

/// A manager whose `count` tweens end one in thirty on each step and are replaced after it.
void BM_ShortTweens(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    auto       manager = lang::make<ArcTweenManager>();
    for (int i = 0; i < count; ++i) addShortTween(*manager, i % SHORT_STEPS);
    for (auto _ : state) {
        manager->update(STEP);
        while (static_cast<int>(manager->get_tweens().size()) < count) addShortTween(*manager, 0);
    }
    perEntry(state, count);
    manager->destroy();
}
BENCHMARK(BM_ShortTweens)->Apply(sizes);

// timers

/// What the timers call back, an object of its own as the game's are.
struct Alarm : lang::Object {
    int  rung = 0;
    void ring(ArcTimer*) { ++rung; }
};

/// A manager of `count` endless timers of `SHORT_STEPS` steps, one in thirty of them completing a loop on each step.
struct Timers {
    std::shared_ptr<ArcTimerManager>       manager = lang::make<ArcTimerManager>();
    std::shared_ptr<Alarm>                 alarm = lang::make<Alarm>();
    std::vector<std::shared_ptr<ArcTimer>> timers;

    explicit Timers(int count) {
        for (int i = 0; i < count; ++i) {
            timers.push_back(lang::make<ArcTimer>(manager.get()));
            timers.back()->start(SHORT_STEPS * STEP, ArcTimer::Callback::bind(alarm.get(), &Alarm::ring), 0);
            timers.back()->update((i % SHORT_STEPS) * STEP);
        }
    }
    ~Timers() { manager->destroy(); }
};

void BM_TimerManagerUpdate(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Timers     timers(count);
    for (auto _ : state) timers.manager->update(STEP);
    perEntry(state, count);
}
BENCHMARK(BM_TimerManagerUpdate)->Apply(sizes);

/// The same timers advanced, and those that completed a loop called back, by a plain loop over them.
void BM_TimerPlainLoop(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Timers     timers(count);
    for (auto _ : state) {
        for (const auto& timer : timers.timers) {
            const int loops = timer->get_elapsedLoops();
            timer->update(STEP);
            if (timer->get_elapsedLoops() != loops) timer->onLoopFinished();
        }
    }
    perEntry(state, count);
}
BENCHMARK(BM_TimerPlainLoop)->Apply(sizes);

// signals

/// A listener of its own object, as the game's listeners are.
struct Listener : lang::Object {
    int  heard = 0;
    void hear() { ++heard; }
};

struct Listeners {
    std::shared_ptr<ArcSignal0>            signal = lang::make<ArcSignal0>();
    std::vector<std::shared_ptr<Listener>> objects;

    explicit Listeners(int count) {
        for (int i = 0; i < count; ++i) {
            objects.push_back(lang::make<Listener>());
            signal->add(objects.back().get(), &Listener::hear);
        }
    }
    ~Listeners() { signal->destroy(); }
};

void BM_SignalDispatch(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Listeners  listeners(count);
    for (auto _ : state) listeners.signal->dispatch();
    perEntry(state, count);
}
BENCHMARK(BM_SignalDispatch)->Arg(1)->Apply(sizes);

/// The listeners called by a plain loop over their objects.
void BM_SignalPlainLoop(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Listeners  listeners(count);
    for (auto _ : state) {
        for (const auto& object : listeners.objects) object->hear();
        benchmark::ClobberMemory();
    }
    perEntry(state, count);
}
BENCHMARK(BM_SignalPlainLoop)->Arg(1)->Apply(sizes);

// sprite groups

struct SpriteGroup {
    HeadlessEngine                  engine;
    std::shared_ptr<ArcSpriteGroup> group = lang::make<ArcSpriteGroup>();

    explicit SpriteGroup(int count) {
        for (int i = 0; i < count; ++i) group->add(lang::make<ArcSprite>());
    }
    ~SpriteGroup() { group->destroy(); }
};

void BM_SpriteGroupSetX(benchmark::State& state) {
    const auto  count = static_cast<int>(state.range(0));
    SpriteGroup sprites(count);
    double      x = 0;
    for (auto _ : state) sprites.group->set_x(x += 1);
    perEntry(state, count);
}
BENCHMARK(BM_SpriteGroupSetX)->Apply(sizes);

/// The members moved by a plain loop over the group's slots.
void BM_SpriteGroupPlainLoop(benchmark::State& state) {
    const auto  count = static_cast<int>(state.range(0));
    SpriteGroup sprites(count);
    for (auto _ : state) {
        const auto& members = *sprites.group->group->members;
        for (size_t i = 0; i < members.size(); ++i) {
            auto* sprite = static_cast<ArcSprite*>(members[i].get());
            sprite->set_x(sprite->get_x() + 1);
        }
    }
    perEntry(state, count);
}
BENCHMARK(BM_SpriteGroupPlainLoop)->Apply(sizes);

// group take-outs

/// `count` members and the order in which they are taken out, the same on every run.
struct TakeOuts {
    std::vector<std::shared_ptr<ArcBasic>> members;
    std::vector<std::shared_ptr<ArcBasic>> order;

    explicit TakeOuts(int count) {
        for (int i = 0; i < count; ++i) members.push_back(lang::make<ArcBasic>());
        order = members;
        std::shuffle(order.begin(), order.end(), std::mt19937(11));
    }
};

/// Every member of a group taken out without splice, one by one in a shuffled order, then added back into the
/// emptied slots: the cost of a take-out, which finds its slot without a search of the list, and of an add.
void BM_GroupTakeOut(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TakeOuts   objects(count);
    auto       group = lang::make<ArcGroup>();
    for (const auto& member : objects.members) group->add(member);
    for (auto _ : state) {
        for (const auto& member : objects.order) group->remove(member);
        for (const auto& member : objects.members) group->add(member);
    }
    perEntry(state, count);
    group->destroy();
}
BENCHMARK(BM_GroupTakeOut)->Apply(sizes);

/// The same slots emptied and filled again by a plain loop over a list that knows each member's slot.
void BM_GroupTakeOutPlainLoop(benchmark::State& state) {
    const auto       count = static_cast<int>(state.range(0));
    TakeOuts         objects(count);
    std::vector<int> slotOf(count);
    for (int i = 0; i < count; ++i) {
        slotOf[i] = static_cast<int>(std::find(objects.members.begin(), objects.members.end(), objects.order[i]) -
                                     objects.members.begin());
    }
    std::vector<std::shared_ptr<ArcBasic>> slots = objects.members;
    for (auto _ : state) {
        for (int slot : slotOf) slots[slot] = nullptr;
        for (int i = 0; i < count; ++i) slots[i] = objects.members[i];
        benchmark::DoNotOptimize(slots.data());
    }
    perEntry(state, count);
}
BENCHMARK(BM_GroupTakeOutPlainLoop)->Apply(sizes);

}  // namespace
