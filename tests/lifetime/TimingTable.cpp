// The call-out table of the engine's clocks and services: timers, tweens, paths, plugins, sounds, flickers,
// cameras, the preloaders, the application's exit and the save.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/SignalFrontEnd.h"
#include "arc/effects/ArcFlicker.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFixture.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/system/ArcPreloader.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "arc/tweens/ArcPath.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/util/ArcSave.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Preloader.h"
#include "dais/display/Sprite.h"
#include "dais/events/Event.h"
#include "dais/utils/AssetPreloader.h"
#include "keel/Application.h"
#include "lang/Connection.h"
#include "lifetime/CallOutTable.h"
#include "support/EngineFixture.h"
#include "support/TempStorage.h"

namespace timingtable {

using arc::ArcG;
using arc::ArcTimer;
using arc::ArcTween;
using arc::TweenOptions;
using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::Journal;

constexpr double STEP = 1.0 / 60;

/// What a callback is bound to: it counts its calls, does what the case asks, then writes to itself, so a call
/// into a freed target is a sanitizer report.
class Target : public arc::ArcBasic {
public:
    Journal*              journal = nullptr;
    std::function<void()> act;
    int                   after = 0;

    template <class... A>
    void hit(A...) {
        ++journal->calls;
        if (act) {
            auto step = act;
            step();
        }
        ++after;
    }
};

std::shared_ptr<Target> target(Journal& journal, std::function<void()> act = nullptr) {
    auto made = lang::make<Target>();
    made->journal = &journal;
    made->act = std::move(act);
    return made;
}

/// The target's method as a delegate of the signature a field stores.
template <class Signature>
struct Bound;
template <class... A>
struct Bound<void(A...)> {
    static lang::Delegate<void(A...)> to(const std::shared_ptr<Target>& bound) {
        return lang::Delegate<void(A...)>::bind(bound.get(), &Target::hit<A...>);
    }
};

/// The engine's statics that rows change, put back as they were.
struct Statics {
    std::shared_ptr<arc::SignalFrontEnd>  signals = ArcG::signals;
    std::shared_ptr<arc::PluginFrontEnd>  plugins = ArcG::plugins;
    std::shared_ptr<arc::SoundFrontEnd>   sound = ArcG::sound;
    std::shared_ptr<arc::ArcSave>         save = ArcG::save;
    std::shared_ptr<arc::ArcTimerManager> timers = ArcTimer::globalManager;
    std::shared_ptr<arc::ArcTweenManager> tweens = ArcTween::globalManager;
    Statics() = default;
    Statics(const Statics&) = delete;
    Statics& operator=(const Statics&) = delete;
    ~Statics() {
        ArcG::signals = signals;
        ArcG::plugins = plugins;
        ArcG::sound = sound;
        ArcG::save = save;
        ArcTimer::globalManager = timers;
        ArcTween::globalManager = tweens;
    }
};

/// The engine's signals and plugin list, as its start makes them: the timer manager, then the tween manager.
struct Plugins : Statics {
    Plugins() {
        ArcG::signals = lang::make<arc::SignalFrontEnd>();
        ArcG::plugins = lang::make<arc::PluginFrontEnd>();
    }
    ~Plugins() {
        if (ArcG::plugins) ArcG::plugins->destroyAll();
    }
    static void step(double elapsed = STEP) { ArcG::plugins->update(elapsed); }
};

/// A plugin of its own class (the plugin list holds one plugin per class) that runs a hook in its update and draw.
template <int N>
class Plugin : public arc::ArcBasic {
public:
    std::function<void()> onUpdate;
    std::function<void()> onDraw;
    void                  update(double) override {
        if (onUpdate) onUpdate();
    }
    void draw() override {
        if (onDraw) onDraw();
    }
};

/// The sound front end on a test clock, with the engine save in a temporary folder.
struct Sounds : Statics {
    TempStorage                        storage;
    std::shared_ptr<keel::ManualClock> clock = std::make_shared<keel::ManualClock>(1000);
    Sounds() { soundtest::startSound(clock); }
    ~Sounds() {
        if (!ArcG::sound) ArcG::sound = lang::make<arc::SoundFrontEnd>();
        soundtest::stopSound();
    }
    /// `ms` of sound time, then the front end's step.
    void frame(int ms) const {
        clock->advance(static_cast<uint64_t>(ms));
        dais::SoundMixer::dispatchEvents();
        // Through the front end's own hold only: a completion may let it go.
        if (arc::SoundFrontEnd* front = ArcG::sound.get()) front->update(ms / 1000.0);
    }
    /// A sound of the front end's list, a second long, whose playback ends at 50 ms inside the front end's step.
    static std::shared_ptr<arc::ArcSound> ending() {
        auto sound = ArcG::sound->load(soundtest::flatSound(1000));
        sound->play(false, 0, 50.0);
        return sound;
    }
    /// The music, played as `ending` plays.
    static std::shared_ptr<arc::ArcSound> endingMusic() {
        ArcG::sound->music = lang::make<arc::ArcSound>();
        ArcG::sound->music->loadEmbedded(soundtest::flatSound(1000));
        ArcG::sound->music->play(false, 0, 50.0);
        return ArcG::sound->music;
    }
};

/// The engine's statics of this game with one default camera, for the camera rows.
class Engine : public arc::test::EngineFixture {
public:
    Engine() { SetUp(); }
    ~Engine() override { TearDown(); }
    void TestBody() override {}
};

/// What a callee does to its own timer or tween: destroys it, or cancels it and lets it go.
template <class Member>
std::function<void()> endingOwn(Callee callee, std::shared_ptr<Member>& own) {
    if (callee == Callee::DestroysItsObject) return [&own] { own->destroy(); };
    return [&own] {
        own->cancel();
        own.reset();
    };
}

/// A manager's walk whose function lets the manager go at the first of its two members finishes the walk, and the
/// manager goes after it.
template <class Member, class Manager>
void expectWalkFinishesWithoutItsManager(std::shared_ptr<Manager>& manager) {
    Journal                      journal;
    const std::weak_ptr<Manager> gone = manager;
    Manager*                     walking = manager.get();
    walking->forEach([&](const std::shared_ptr<Member>& member) {
        ++journal.calls;
        if (!member) ++journal.afterGone;
        manager.reset();
    });
    EXPECT_EQ(journal.calls, 2) << "the dropped manager finishes its walk";
    EXPECT_EQ(journal.afterGone, 0) << "each member is held for its call";
    EXPECT_TRUE(gone.expired());
}

// ---------------------------------------------------------------------------------------------------------------
// timers

/// An owner's clock: a timer manager of its own and the timers it started.
struct Clock {
    std::shared_ptr<arc::ArcTimerManager> manager = lang::make<arc::ArcTimerManager>();
    std::shared_ptr<ArcTimer>             start(const ArcTimer::Callback& callback, int loops = 1) const {
                    auto timer = lang::make<ArcTimer>(manager.get());
                    timer->start(0.1, callback, loops);
                    return timer;
    }
};

/// How a case ends the manager: it lets it go, or destroys it.
enum class Ending { Drop, Destroy };

/// A timer of three loops calls back into its owner, which ends it or its manager, while another timer of the same
/// manager is due in the same step: three steps of `update`, or one `completeAll`. A destroyed manager ends its step
/// at once; a dropped one finishes it (in `completeAll`, every loop left of both timers) and goes after it.
void runTimerCase(bool completeAll, Callee callee, Ending ending = Ending::Drop) {
    const bool                droppedCaller = callee == Callee::EndsItsCaller && ending == Ending::Drop;
    Journal                   journal;
    Clock                     clock;
    auto                      owner = target(journal);
    std::shared_ptr<ArcTimer> own = clock.start(Bound<void(ArcTimer*)>::to(owner), 3);
    int& rest = callee == Callee::EndsItsCaller && !droppedCaller ? journal.afterGone : journal.others;
    std::shared_ptr<ArcTimer>                 other = clock.start(lang::detached([&rest](ArcTimer*) { ++rest; }), 2);
    const std::weak_ptr<ArcTimer>             ownGone = own;
    const std::weak_ptr<arc::ArcTimerManager> managerGone = clock.manager;
    if (callee == Callee::DestroysItsObject || callee == Callee::DropsItsObject) owner->act = endingOwn(callee, own);
    if (callee == Callee::EndsItsCaller) {
        owner->act = [&] {
            if (ending == Ending::Destroy) {
                clock.manager->destroy();
            } else {
                clock.manager.reset();
            }
        };
    }
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    arc::ArcTimerManager* manager = clock.manager.get();
    int                   steps = completeAll || (callee == Callee::EndsItsCaller && ending == Ending::Drop) ? 1 : 3;
    for (int i = 0; i < steps; ++i) completeAll ? manager->completeAll() : manager->update(0.1);
    const int ownCalls = callee == Callee::ObjectDroppedBefore ? 0 : droppedCaller && completeAll ? 3 : 1;
    EXPECT_EQ(journal.calls, ownCalls) << "a timer that ended calls back no more";
    if (droppedCaller) {
        EXPECT_EQ(journal.others, completeAll ? 2 : 1) << "the dropped manager finishes its step";
        EXPECT_TRUE(managerGone.expired()) << "and goes after it";
    }
    if (callee == Callee::EndsItsCaller) {
        EXPECT_EQ(journal.afterGone, 0) << "no timer fires after its manager has gone";
        // Both timers outlive the manager; they start again and cancel without it.
        other->start(0.1, lang::detached([&](ArcTimer*) { ++journal.afterGone; }));
        other->cancel();
        own->reset();
        own->cancel();
        EXPECT_EQ(journal.afterGone, 0);
    } else {
        EXPECT_EQ(journal.others, 2) << "the other timer had its turns";
    }
    if (callee == Callee::DropsItsObject) {
        EXPECT_TRUE(ownGone.expired());
    }
}

std::vector<CallOutRow> timerRows() {
    std::vector<CallOutRow> rows;
    for (Callee callee :
         {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcTimer::onComplete", callee, [callee] { runTimerCase(false, callee); }});
    }
    for (Callee callee :
         {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcTimerManager::completeAll", callee, [callee] { runTimerCase(true, callee); }});
    }
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject}) {
        rows.push_back({"ArcTimerManager::update", callee, [callee] { runTimerCase(false, callee); }});
    }
    rows.push_back({"ArcTimerManager::update", Callee::EndsItsCaller,
                    [] { runTimerCase(false, Callee::EndsItsCaller, Ending::Destroy); }});
    rows.push_back({"ArcTimerManager::update", Callee::ObjectDroppedBefore, [] {
                        // The manager went before its timer was due: the timer starts again and cancels without it.
                        Journal journal;
                        Clock   clock;
                        auto    timer = clock.start(lang::detached([&](ArcTimer*) { ++journal.afterGone; }));
                        clock.manager.reset();
                        timer->start(0.1, lang::detached([&](ArcTimer*) { ++journal.afterGone; }));
                        timer->cancel();
                        timer->reset(0.2);
                        EXPECT_EQ(journal.afterGone, 0);
                    }});
    rows.push_back({"ArcTimerManager::forEach", Callee::DropsItsObject, [] {
                        Journal                                journal;
                        Clock                                  clock;
                        std::vector<std::shared_ptr<ArcTimer>> timers = {clock.start(nullptr), clock.start(nullptr)};
                        const std::weak_ptr<ArcTimer>          first = timers[0];
                        clock.manager->forEach([&](const std::shared_ptr<ArcTimer>& timer) {
                            ++journal.calls;
                            timer->cancel();
                            timers.erase(timers.begin());
                        });
                        EXPECT_EQ(journal.calls, 2) << "every timer listed when the walk began";
                        EXPECT_TRUE(first.expired());
                    }});
    rows.push_back({"ArcTimerManager::forEach", Callee::DestroysItsObject, [] {
                        // Each timer destroyed as it is given: the walk still gives the next.
                        Journal journal;
                        Clock   clock;
                        auto    first = clock.start(nullptr);
                        auto    second = clock.start(nullptr);
                        clock.manager->forEach([&](const std::shared_ptr<ArcTimer>& timer) {
                            ++journal.calls;
                            timer->destroy();
                        });
                        EXPECT_EQ(journal.calls, 2);
                    }});
    rows.push_back({"ArcTimerManager::forEach", Callee::ObjectDroppedBefore, [] {
                        Journal                       journal;
                        Clock                         clock;
                        auto                          gone = clock.start(nullptr);
                        auto                          kept = clock.start(nullptr);
                        const std::weak_ptr<ArcTimer> watched = gone;
                        gone->cancel();
                        gone.reset();
                        clock.manager->forEach([&](const std::shared_ptr<ArcTimer>& timer) {
                            ++journal.calls;
                            if (timer != kept) ++journal.afterGone;
                        });
                        EXPECT_TRUE(watched.expired());
                        EXPECT_EQ(journal.calls, 1) << "only the timer still listed";
                        EXPECT_EQ(journal.afterGone, 0);
                    }});
    rows.push_back({"ArcTimerManager::forEach", Callee::EndsItsCaller, [] {
                        Clock clock;
                        auto  first = clock.start(nullptr);
                        auto  second = clock.start(nullptr);
                        expectWalkFinishesWithoutItsManager<ArcTimer>(clock.manager);
                    }});
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// tweens

/// An owner's tween manager and number tweens on it.
struct Tweens {
    std::shared_ptr<arc::ArcTweenManager> manager = lang::make<arc::ArcTweenManager>();
    std::shared_ptr<arc::NumTween> tween(const TweenOptions& options = {}, const arc::TweenFunction& function = nullptr,
                                         double duration = 1) const {
        return manager->num(0, 1, duration, options, function);
    }
    /// A tween that counts its steps (or its ends) as the rest of the step.
    std::shared_ptr<arc::NumTween> rest(int& count, bool atEnd, double duration) const {
        TweenOptions       options;
        arc::TweenCallback counted = lang::detached([&count](ArcTween*) { ++count; });
        (atEnd ? options.onComplete : options.onUpdate) = counted;
        return tween(options, nullptr, duration);
    }
};

/// Where a tween calls out: a callback field, an option or a number tween's function, bound to a target.
struct TweenHook {
    const char* member;
    /// Called when the run ends, in the manager's finishing pass, rather than in a step.
    bool                                                                                         atEnd;
    std::function<std::shared_ptr<arc::NumTween>(const Tweens&, const std::shared_ptr<Target>&)> make;
};

std::vector<TweenHook> tweenHooks() {
    using Hook = Bound<void(ArcTween*)>;
    return {
        {"ArcTween::onStart", false,
         [](const Tweens& tweens, const std::shared_ptr<Target>& owner) {
             auto tween = tweens.tween();
             tween->onStart = Hook::to(owner);
             return tween;
         }},
        {"ArcTween::onUpdate", false,
         [](const Tweens& tweens, const std::shared_ptr<Target>& owner) {
             auto tween = tweens.tween();
             tween->onUpdate = Hook::to(owner);
             return tween;
         }},
        {"ArcTween::onComplete", true,
         [](const Tweens& tweens, const std::shared_ptr<Target>& owner) {
             auto tween = tweens.tween({}, nullptr, 0.1);
             tween->onComplete = Hook::to(owner);
             return tween;
         }},
        {"TweenOptions::onStart", false,
         [](const Tweens& tweens, const std::shared_ptr<Target>& owner) {
             return tweens.tween({.onStart = Hook::to(owner)});
         }},
        {"TweenOptions::onUpdate", false,
         [](const Tweens& tweens, const std::shared_ptr<Target>& owner) {
             return tweens.tween({.onUpdate = Hook::to(owner)});
         }},
        {"TweenOptions::onComplete", true,
         [](const Tweens& tweens, const std::shared_ptr<Target>& owner) {
             return tweens.tween({.onComplete = Hook::to(owner)}, nullptr, 0.1);
         }},
        {"NumTween::_tweenFunction", false,
         [](const Tweens& tweens, const std::shared_ptr<Target>& owner) {
             return tweens.tween({}, Bound<void(double)>::to(owner));
         }},
    };
}

/// One tween calls out through the hook, another one of the same manager is due in the same step. The callee that
/// ends the caller drops the manager, which finishes its step.
void runTweenCase(const TweenHook& hook, Callee callee) {
    Journal                                   journal;
    Tweens                                    tweens;
    auto                                      owner = target(journal);
    std::shared_ptr<arc::NumTween>            own;
    std::shared_ptr<arc::NumTween>            other;
    int&                                      rest = journal.others;
    double                                    duration = hook.atEnd ? 0.1 : 1;
    const std::weak_ptr<arc::ArcTweenManager> managerGone = tweens.manager;
    // A tween taken out during a step moves the last one into its slot, which the walk has passed by then: there
    // the tween that counts the rest of the step is listed first.
    bool restFirst = callee == Callee::DropsItsObject && !hook.atEnd;
    if (restFirst) other = tweens.rest(rest, hook.atEnd, duration);
    own = hook.make(tweens, owner);
    if (!restFirst) other = tweens.rest(rest, hook.atEnd, duration);
    const std::weak_ptr<arc::NumTween> ownGone = own;
    if (callee == Callee::DestroysItsObject || callee == Callee::DropsItsObject) owner->act = endingOwn(callee, own);
    if (callee == Callee::EndsItsCaller) owner->act = [&] { tweens.manager.reset(); };
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    int                   steps = callee == Callee::EndsItsCaller ? 1 : 2;
    arc::ArcTweenManager* manager = tweens.manager.get();
    for (int i = 0; i < steps; ++i) manager->update(0.1);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(journal.others, hook.atEnd ? 1 : steps) << "the other tween had its turns";
    if (callee == Callee::EndsItsCaller) {
        EXPECT_TRUE(managerGone.expired()) << "the dropped manager goes after its step";
    }
    if (callee == Callee::DropsItsObject) {
        EXPECT_TRUE(ownGone.expired());
    }
}

/// The first of two tweens starts in the manager's `completeAll` and calls its owner, which ends the tween, or went
/// before; the second tween starts in the same pass.
void runTweenCompleteAllCase(Callee callee) {
    Journal                        journal;
    Tweens                         tweens;
    auto                           owner = target(journal);
    std::shared_ptr<arc::NumTween> own = tweens.tween({.onStart = Bound<void(ArcTween*)>::to(owner)});
    auto other = tweens.tween({.onStart = lang::detached([&](ArcTween*) { ++journal.others; })});
    const std::weak_ptr<arc::NumTween> ownGone = own;
    if (callee == Callee::DestroysItsObject || callee == Callee::DropsItsObject) owner->act = endingOwn(callee, own);
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    tweens.manager->completeAll();
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(journal.others, 1) << "the other tween completed in the same pass";
    if (callee == Callee::DropsItsObject) {
        EXPECT_TRUE(ownGone.expired());
    }
}

/// The manager's walk gives its tweens to a function that ends the one it is given, or finds one gone before.
void runTweenWalkCase(Callee callee) {
    Journal                        journal;
    Tweens                         tweens;
    std::shared_ptr<arc::NumTween> first = tweens.tween();
    auto                           second = tweens.tween();
    const std::weak_ptr<ArcTween>  firstGone = first;
    if (callee == Callee::ObjectDroppedBefore) {
        first->cancel();
        first.reset();
    }
    tweens.manager->forEach([&](const std::shared_ptr<ArcTween>& tween) {
        ++journal.calls;
        if (!tween) ++journal.afterGone;
        if (tween != first) return;
        if (callee == Callee::DestroysItsObject) tween->destroy();
        if (callee == Callee::DropsItsObject) {
            tween->cancel();
            first.reset();
        }
    });
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 1 : 2) << "every tween listed and not taken out";
    EXPECT_EQ(journal.afterGone, 0);
    if (callee != Callee::DestroysItsObject) {
        EXPECT_TRUE(firstGone.expired());
    }
}

/// A tween's curve, set as a field or as an option: it counts its calls, ends what the case asks, then reads what
/// it captured, so a curve freed while it runs is a sanitizer report. The other tween of the manager is listed first
/// (its steps are the rest of the step) or, when the curve ends the manager, after it (its steps come too late).
void runEaseCase(bool asOption, Callee callee) {
    Journal                        journal;
    Tweens                         tweens;
    const bool                     ends = callee == Callee::EndsItsCaller;
    std::shared_ptr<arc::NumTween> other;
    if (!ends) other = tweens.rest(journal.others, false, 1);
    std::shared_ptr<arc::NumTween> own;
    auto                           mark = std::make_shared<int>(7);
    auto                           curve = [&, mark](double t) {
        ++journal.calls;
        if (callee == Callee::DestroysItsObject) own->destroy();
        if (callee == Callee::DropsItsObject) {
            own->cancel();
            own.reset();
        }
        if (ends) {
            tweens.manager->clear();
            tweens.manager.reset();
        }
        if (*mark != 7) ++journal.afterGone;
        return t;
    };
    std::shared_ptr<arc::ArcBasic> w = lang::make<arc::ArcBasic>();
    arc::ArcEaseFunction           ease = lang::detached(curve);
    if (callee == Callee::ObjectDroppedBefore) {
        ease = lang::Delegate<double(double)>::of(w.get(), [o = w.get(), &journal](double t) {
            ++o->ID;
            ++journal.calls;
            return t;
        });
    }
    own = asOption ? tweens.tween({.ease = ease}) : tweens.tween();
    if (!asOption) own->ease = ease;
    if (ends) other = tweens.rest(journal.afterGone, false, 1);
    mark = nullptr;
    ease = nullptr;
    w = nullptr;
    arc::ArcTweenManager* manager = tweens.manager.get();
    manager->update(0.1);
    if (!ends) manager->update(0.1);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1) << "no call once its tween has ended";
    EXPECT_EQ(journal.afterGone, 0) << "the curve's captures lived to its end, nothing stepped after its manager";
    if (!ends) {
        EXPECT_EQ(journal.others, 2) << "the other tween had its turns";
    }
    if (callee == Callee::ObjectDroppedBefore) {
        EXPECT_GT(own->get_percent(), 0) << "the tween ran on";
    }
}

/// A tween's own step, stepped by its manager with another tween after it: its first callback (the start, or for a
/// number tween `number` the update) goes to an owner that ends what the callee ends, and the callback after it in
/// the same step (the update after the start, the number after the update) shows whether the tween's step went on.
/// The callee that ends the caller ends the manager stepping the tween, destroyed or dropped.
void runTweenStepCase(bool number, Callee callee, Ending ending = Ending::Drop) {
    Journal                                   journal;
    Tweens                                    tweens;
    auto                                      owner = target(journal);
    int                                       after = 0;
    const std::weak_ptr<arc::ArcTweenManager> managerGone = tweens.manager;
    TweenOptions                              options;
    arc::TweenFunction                        function = nullptr;
    if (number) {
        options.onUpdate = Bound<void(ArcTween*)>::to(owner);
        function = lang::detached([&after](double) { ++after; });
    } else {
        options.onStart = Bound<void(ArcTween*)>::to(owner);
        options.onUpdate = lang::detached([&after](ArcTween*) { ++after; });
    }
    std::shared_ptr<arc::NumTween>     own = tweens.tween(options, function);
    auto                               other = tweens.rest(journal.others, false, 1);
    const std::weak_ptr<arc::NumTween> ownGone = own;
    if (callee == Callee::DestroysItsObject) owner->act = [&] { own->destroy(); };
    // Taken out of its manager without destroy (a cancel destroys it), with its last handle.
    if (callee == Callee::DropsItsObject) {
        owner->act = [&] { tweens.manager->remove(std::exchange(own, nullptr), false); };
    }
    if (callee == Callee::EndsItsCaller) {
        owner->act = [&] {
            if (ending == Ending::Destroy) tweens.manager->destroy();
            tweens.manager.reset();
        };
    }
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    arc::ArcTweenManager* manager = tweens.manager.get();
    manager->update(0.1);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(after, callee == Callee::DestroysItsObject ? 0 : 1)
        << "a destroyed tween's step ends at once, any other goes on";
    EXPECT_EQ(journal.others, callee == Callee::EndsItsCaller && ending == Ending::Destroy ? 0 : 1)
        << "the other tween is stepped unless the manager was destroyed";
    if (callee == Callee::EndsItsCaller) {
        EXPECT_TRUE(managerGone.expired()) << "the manager goes after its step";
        return;
    }
    EXPECT_EQ(ownGone.expired(), callee == Callee::DropsItsObject) << "a dropped tween goes after the step";
    const int afterFirst = after;
    manager->update(0.1);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1) << "no later step calls an ended tween";
    EXPECT_EQ(after, callee == Callee::ObjectDroppedBefore ? 2 : afterFirst) << "only a tween whose owner went runs on";
    EXPECT_EQ(journal.others, 2);
}

/// The end of a looping tween's run, in its manager's finishing pass with another tween ending after it: its
/// completion goes to an owner that destroys itself, lets itself go, or ends the tween (destroyed, or taken out of
/// its manager and let go), or went before. After the completion the end starts the loop's next run: whether it
/// began shows whether the end went on.
void runTweenFinishCase(Callee callee, Ending ending = Ending::Drop) {
    Journal                        journal;
    Tweens                         tweens;
    auto                           owner = target(journal);
    std::shared_ptr<arc::NumTween> own =
        tweens.tween({.type = ArcTween::LOOPING, .onComplete = Bound<void(ArcTween*)>::to(owner)}, nullptr, 0.1);
    auto                               other = tweens.rest(journal.others, true, 0.1);
    const std::weak_ptr<arc::NumTween> ownGone = own;
    const std::weak_ptr<Target>        ownerGone = owner;
    if (callee == Callee::DestroysItsObject) owner->act = [&] { owner->destroy(); };
    if (callee == Callee::DropsItsObject) owner->act = [&] { owner.reset(); };
    if (callee == Callee::EndsItsCaller) {
        owner->act = [&] {
            if (ending == Ending::Destroy) {
                own->destroy();
            } else {
                tweens.manager->remove(std::exchange(own, nullptr), false);
            }
        };
    }
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    tweens.manager->update(0.1);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(journal.others, 1) << "the other tween ended in the same pass";
    if (callee == Callee::DropsItsObject || callee == Callee::ObjectDroppedBefore) {
        EXPECT_TRUE(ownerGone.expired());
    }
    if (callee == Callee::EndsItsCaller && ending == Ending::Drop) {
        EXPECT_TRUE(ownGone.expired()) << "the dropped tween finished its end and went after it";
        return;
    }
    EXPECT_EQ(own->executions, 1);
    if (callee == Callee::EndsItsCaller) {
        EXPECT_TRUE(own->finished) << "a destroyed tween's end stops at its completion: no new run began";
    } else {
        EXPECT_FALSE(own->finished) << "the end went on after the completion: the next run began";
        EXPECT_TRUE(own->get_active());
    }
}

std::vector<CallOutRow> tweenFinishRows() {
    std::vector<CallOutRow> rows;
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcTween::finish", callee, [callee] { runTweenFinishCase(callee); }});
    }
    rows.push_back({"ArcTween::finish", Callee::EndsItsCaller, [] {
                        runTweenFinishCase(Callee::EndsItsCaller, Ending::Destroy);
                        runTweenFinishCase(Callee::EndsItsCaller, Ending::Drop);
                    }});
    return rows;
}

std::vector<CallOutRow> tweenStepRows() {
    std::vector<CallOutRow> rows;
    for (bool number : {false, true}) {
        for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
            rows.push_back({number ? "NumTween::update" : "ArcTween::update", callee,
                            [number, callee] { runTweenStepCase(number, callee); }});
        }
        rows.push_back({number ? "NumTween::update" : "ArcTween::update", Callee::EndsItsCaller, [number] {
                            runTweenStepCase(number, Callee::EndsItsCaller, Ending::Destroy);
                            runTweenStepCase(number, Callee::EndsItsCaller, Ending::Drop);
                        }});
    }
    return rows;
}

std::vector<CallOutRow> easeRows() {
    std::vector<CallOutRow> rows;
    for (bool asOption : {false, true}) {
        for (Callee callee :
             {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
            rows.push_back({asOption ? "TweenOptions::ease" : "ArcTween::ease", callee,
                            [asOption, callee] { runEaseCase(asOption, callee); }});
        }
    }
    return rows;
}

std::vector<CallOutRow> tweenRows() {
    std::vector<CallOutRow> rows;
    for (const TweenHook& hook : tweenHooks()) {
        for (Callee callee :
             {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
            rows.push_back({hook.member, callee, [hook, callee] { runTweenCase(hook, callee); }});
        }
    }
    // The manager's step, through an update callback, and its finishing pass and walk.
    const TweenHook stepped = tweenHooks()[1];
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcTweenManager::update", callee, [stepped, callee] { runTweenCase(stepped, callee); }});
        rows.push_back({"ArcTweenManager::completeAll", callee, [callee] { runTweenCompleteAllCase(callee); }});
        rows.push_back({"ArcTweenManager::forEach", callee, [callee] { runTweenWalkCase(callee); }});
    }
    // The manager's own walks: destroyed from a step, dropped from completeAll and from forEach.
    rows.push_back({"ArcTweenManager::update", Callee::EndsItsCaller, [] {
                        Journal journal;
                        Tweens  tweens;
                        auto    own = tweens.tween({.onUpdate = lang::detached([&](ArcTween*) {
                                                     ++journal.calls;
                                                     tweens.manager->destroy();
                                                 })});
                        auto    other = tweens.rest(journal.afterGone, false, 1);
                        tweens.manager->update(0.1);
                        EXPECT_EQ(journal.calls, 1);
                        EXPECT_EQ(journal.afterGone, 0) << "the step ends with the manager destroyed in it";
                    }});
    rows.push_back({"ArcTweenManager::completeAll", Callee::EndsItsCaller, [] {
                        Journal journal;
                        Tweens  tweens;
                        auto    own = tweens.tween({.onStart = lang::detached([&](ArcTween*) {
                                                     ++journal.calls;
                                                     tweens.manager.reset();
                                                 })});
                        auto    other = tweens.tween({.onStart = lang::detached([&](ArcTween*) { ++journal.others; })});
                        const std::weak_ptr<arc::ArcTweenManager> gone = tweens.manager;
                        tweens.manager->completeAll();
                        EXPECT_EQ(journal.calls, 1);
                        EXPECT_EQ(journal.others, 1) << "the dropped manager finishes completing its tweens";
                        EXPECT_TRUE(gone.expired());
                    }});
    rows.push_back({"ArcTweenManager::forEach", Callee::EndsItsCaller, [] {
                        Tweens tweens;
                        auto   first = tweens.tween();
                        auto   second = tweens.tween();
                        expectWalkFinishesWithoutItsManager<ArcTween>(tweens.manager);
                    }});
    for (const auto& row : easeRows()) rows.push_back(row);
    for (const auto& row : tweenStepRows()) rows.push_back(row);
    for (const auto& row : tweenFinishRows()) rows.push_back(row);
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// paths

/// Objects in one group, each on a path of one point that it reaches, and so completes, in its first update.
struct Paths {
    std::shared_ptr<arc::ArcGroup> group = lang::make<arc::ArcGroup>();

    std::shared_ptr<arc::ArcObject> follower(const arc::ArcPath::Callback& onComplete) const {
        auto object = lang::make<arc::ArcObject>(0.0, 0.0, 0.0, 0.0);
        auto path = lang::make<arc::ArcPath>();
        path->add(0, 0);
        object->set_path(path);
        path->onComplete = onComplete;
        path->start(nullptr, 100);
        group->add(object);
        return object;
    }
    static std::shared_ptr<arc::ArcPath> pathOf(const arc::ArcObject& object) {
        return std::dynamic_pointer_cast<arc::ArcPath>(object.get_path());
    }
};

/// The first of two objects in a group reaches the end of its path and calls its owner, which ends the object, the
/// path or the group; the second object's path ends in the same step.
void runPathCase(Callee callee) {
    Journal                           journal;
    Paths                             paths;
    auto                              owner = target(journal);
    std::shared_ptr<arc::ArcObject>   own = paths.follower(Bound<void(arc::ArcPath*)>::to(owner));
    int&                              rest = callee == Callee::EndsItsCaller ? journal.afterGone : journal.others;
    auto                              other = paths.follower(lang::detached([&rest](arc::ArcPath*) { ++rest; }));
    const std::weak_ptr<arc::ArcPath> path = Paths::pathOf(*own);
    switch (callee) {
        // The object gives its motion points back while its path still runs.
        case Callee::DestroysItsObject:
            owner->act = [&] { own->destroy(); };
            break;
        // The object lets go of the path, which nothing else holds.
        case Callee::DropsItsObject:
            owner->act = [&] { own->set_path(nullptr); };
            break;
        // The group that updates the object goes, and every member with it.
        case Callee::EndsItsCaller:
            owner->act = [&] { paths.group->destroy(); };
            break;
        case Callee::ObjectDroppedBefore:
            owner.reset();
            break;
    }
    int steps = callee == Callee::EndsItsCaller ? 1 : 2;
    for (int i = 0; i < steps; ++i) paths.group->update(STEP);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    if (callee == Callee::EndsItsCaller) {
        EXPECT_EQ(journal.afterGone, 0);
    } else {
        EXPECT_EQ(journal.others, 1) << "the other object kept its update";
    }
    EXPECT_EQ(path.expired(), callee == Callee::DropsItsObject);
}

/// A path stepped by itself, outside any other step, reaches its one point and completes; the completion destroys
/// the path, drops it, or drops the object that it moves (and that holds it). Whatever went is freed once the
/// update is over, and the update reads nothing freed.
void runPathUpdateCase(Callee callee) {
    Journal                         journal;
    Paths                           paths;
    std::shared_ptr<arc::ArcObject> own;
    own = paths.follower(lang::detached([&](arc::ArcPath* completed) {
        ++journal.calls;
        if (callee == Callee::DestroysItsObject) completed->destroy();
        if (callee == Callee::DropsItsObject) own->set_path(nullptr);
        if (callee == Callee::EndsItsCaller) {
            paths.group->remove(own);
            own.reset();
        }
    }));
    const std::weak_ptr<arc::ArcPath>   pathGone = Paths::pathOf(*own);
    const std::weak_ptr<arc::ArcObject> objectGone = own;
    arc::ArcPath*                       path = Paths::pathOf(*own).get();
    path->update(STEP);
    EXPECT_EQ(journal.calls, 1);
    EXPECT_EQ(pathGone.expired(), callee != Callee::DestroysItsObject);
    EXPECT_EQ(objectGone.expired(), callee == Callee::EndsItsCaller);
    if (callee == Callee::DestroysItsObject) {
        EXPECT_EQ(path->get_nodes(), nullptr) << "a destroyed path keeps no nodes";
    }
}

std::vector<CallOutRow> pathRows() {
    std::vector<CallOutRow> rows;
    for (Callee callee :
         {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcPath::onComplete", callee, [callee] { runPathCase(callee); }});
    }
    std::vector<CallOutRow> more = {
        {"ArcPath::update", Callee::ObjectDroppedBefore,
         [] {
             // The object went without destroy while someone else kept its path: the path moves nothing.
             Journal journal;
             Paths   paths;
             auto    object = paths.follower(lang::detached([&](arc::ArcPath*) { ++journal.afterGone; }));
             auto    path = Paths::pathOf(*object);
             paths.group->remove(object);
             object.reset();
             path->update(STEP);
             path->cancel();
             EXPECT_EQ(journal.afterGone, 0);
             EXPECT_FALSE(path->active);
         }},
        {"ArcPath::advancePath", Callee::DestroysItsObject,
         [] {
             Journal                         journal;
             Paths                           paths;
             std::shared_ptr<arc::ArcObject> own = paths.follower(lang::detached([&](arc::ArcPath* completed) {
                 ++journal.calls;
                 completed->destroy();
             }));
             EXPECT_EQ(Paths::pathOf(*own)->advancePath(true), nullptr) << "no node of a destroyed path";
             EXPECT_EQ(journal.calls, 1);
         }},
        {"ArcPath::advancePath", Callee::ObjectDroppedBefore,
         [] {
             Journal                         journal;
             Paths                           paths;
             auto                            owner = target(journal);
             std::shared_ptr<arc::ArcObject> own = paths.follower(Bound<void(arc::ArcPath*)>::to(owner));
             owner.reset();
             EXPECT_NE(Paths::pathOf(*own)->advancePath(true), nullptr) << "the path ends on its last node";
             EXPECT_EQ(journal.calls, 0);
         }},
        {"ArcPath::advancePath", Callee::DropsItsObject,
         [] {
             Journal                         journal;
             Paths                           paths;
             std::shared_ptr<arc::ArcObject> own;
             own = paths.follower(lang::detached([&](arc::ArcPath*) {
                 ++journal.calls;
                 own->set_path(nullptr);
             }));
             const std::weak_ptr<arc::ArcPath> gone = Paths::pathOf(*own);
             arc::ArcPath*                     path = Paths::pathOf(*own).get();
             EXPECT_NE(path->advancePath(true), nullptr) << "the dropped path finishes its advance on its last node";
             EXPECT_EQ(journal.calls, 1);
             EXPECT_TRUE(gone.expired()) << "and goes after it";
         }},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller}) {
        rows.push_back({"ArcPath::update", callee, [callee] { runPathUpdateCase(callee); }});
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// plugins

/// The first of two plugins ends itself or drops the plugin list in its update (or its draw); the second is due
/// after it, and keeps its turn in a pass of a dropped list too.
void runPluginCase(bool drawing, Callee callee) {
    Journal                                  journal;
    Plugins                                  engine;
    auto                                     own = ArcG::plugins->add(lang::make<Plugin<1>>());
    auto                                     other = ArcG::plugins->add(lang::make<Plugin<2>>());
    int&                                     rest = journal.others;
    const std::weak_ptr<arc::PluginFrontEnd> listGone = ArcG::plugins;
    std::function<void()>                    act;
    if (callee == Callee::DestroysItsObject) act = [&] { own->destroy(); };
    if (callee == Callee::DropsItsObject) {
        act = [&] {
            ArcG::plugins->remove(own);
            own.reset();
        };
    }
    if (callee == Callee::EndsItsCaller) act = [] { ArcG::plugins = nullptr; };
    std::function<void()> hook = [&] {
        ++journal.calls;
        act();
    };
    (drawing ? own->onDraw : own->onUpdate) = hook;
    (drawing ? other->onDraw : other->onUpdate) = [&rest] { ++rest; };
    const std::weak_ptr<Plugin<1>> gone = own;
    if (callee == Callee::ObjectDroppedBefore) {
        ArcG::plugins->remove(own);
        own.reset();
    }
    arc::PluginFrontEnd* plugins = ArcG::plugins.get();
    int                  passes = callee == Callee::EndsItsCaller ? 1 : 2;
    for (int i = 0; i < passes; ++i) drawing ? plugins->draw() : plugins->update(STEP);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(journal.others, passes) << "the next plugin keeps its turn";
    if (callee == Callee::EndsItsCaller) {
        EXPECT_TRUE(listGone.expired()) << "the dropped list goes after its pass";
    }
    if (callee == Callee::DropsItsObject || callee == Callee::ObjectDroppedBefore) {
        EXPECT_TRUE(gone.expired());
    }
}

std::vector<CallOutRow> pluginRows() {
    std::vector<CallOutRow> rows;
    for (bool drawing : {false, true}) {
        for (Callee callee :
             {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
            rows.push_back({drawing ? "PluginFrontEnd::draw" : "PluginFrontEnd::update", callee,
                            [drawing, callee] { runPluginCase(drawing, callee); }});
        }
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// sounds

std::vector<CallOutRow> soundRows() {
    std::vector<CallOutRow> rows = {
        {"ArcSound::onComplete", Callee::DestroysItsObject,
         [] {
             Journal journal;
             Sounds  sounds;
             auto    own = Sounds::ending();
             own->looped = true;
             own->onComplete = lang::detached([&] {
                 ++journal.calls;
                 own->destroy();
             });
             auto other = Sounds::ending();
             other->onComplete = lang::detached([&] { ++journal.others; });
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.others, 1);
             EXPECT_FALSE(own->get_playing()) << "a destroyed sound does not loop";
         }},
        {"ArcSound::onComplete", Callee::DropsItsObject,
         [] {
             // The music's completion empties the music slot, which held the last reference to it.
             Journal                      journal;
             Sounds                       sounds;
             std::weak_ptr<arc::ArcSound> gone = Sounds::endingMusic();
             ArcG::sound->music->onComplete = lang::detached([&] {
                 ++journal.calls;
                 ArcG::sound->music = nullptr;
             });
             auto other = Sounds::ending();
             other->onComplete = lang::detached([&] { ++journal.others; });
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.others, 1);
             EXPECT_TRUE(gone.expired());
         }},
        {"ArcSound::onComplete", Callee::EndsItsCaller,
         [] {
             // A completion destroys every sound of the front end stepping it.
             Journal journal;
             Sounds  sounds;
             auto    own = Sounds::ending();
             own->onComplete = lang::detached([&] {
                 ++journal.calls;
                 ArcG::sound->destroy(true);
             });
             auto other = Sounds::ending();
             other->onComplete = lang::detached([&] { ++journal.afterGone; });
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.afterGone, 0);
         }},
        {"ArcSound::onComplete", Callee::ObjectDroppedBefore,
         [] {
             // A persisting sound whose completion is bound to the state that started it, which went at a switch.
             Journal journal;
             Sounds  sounds;
             auto    state = target(journal);
             auto    sound = Sounds::ending();
             sound->persist = true;
             sound->onComplete = Bound<void()>::to(state);
             ArcG::sound->destroy();
             state->destroy();
             state.reset();
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 0);
             EXPECT_FALSE(sound->get_playing()) << "the playback still ended";
         }},
        {"ArcSound::stopped", Callee::DestroysItsObject,
         [] {
             // The channel's own end, reported by the platform: a destroyed looping sound does not start again.
             Journal journal;
             Sounds  sounds;
             auto    own = ArcG::sound->load(soundtest::flatSound(50), 1, true);
             own->play();
             own->onComplete = lang::detached([&] {
                 ++journal.calls;
                 own->destroy();
             });
             sounds.frame(60);
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_FALSE(own->get_playing());
         }},
        {"ArcSound::stopped", Callee::DropsItsObject,
         [] {
             // The music's channel ends by itself and its completion empties the music slot, the last holder.
             Journal journal;
             Sounds  sounds;
             ArcG::sound->music = lang::make<arc::ArcSound>();
             ArcG::sound->music->loadEmbedded(soundtest::flatSound(50));
             ArcG::sound->music->play();
             const std::weak_ptr<arc::ArcSound> gone = ArcG::sound->music;
             ArcG::sound->music->onComplete = lang::detached([&] {
                 ++journal.calls;
                 ArcG::sound->music = nullptr;
             });
             auto other = ArcG::sound->load(soundtest::flatSound(50));
             other->play();
             other->onComplete = lang::detached([&] { ++journal.others; });
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.others, 1) << "the other channel's end was heard";
             EXPECT_TRUE(gone.expired());
         }},
        {"ArcSound::stopped", Callee::EndsItsCaller,
         [] {
             // A channel's end destroys every sound of the front end, the other channel with its sound.
             Journal journal;
             Sounds  sounds;
             auto    own = ArcG::sound->load(soundtest::flatSound(50));
             own->play();
             own->onComplete = lang::detached([&] {
                 ++journal.calls;
                 ArcG::sound->destroy(true);
             });
             auto other = ArcG::sound->load(soundtest::flatSound(50));
             other->play();
             other->onComplete = lang::detached([&] { ++journal.afterGone; });
             sounds.frame(60);
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.afterGone, 0) << "a destroyed sound hears no end";
         }},
        {"ArcSound::stopped", Callee::ObjectDroppedBefore,
         [] {
             // A looping sound whose completion is bound to a state that has gone loops on without calling it.
             Journal journal;
             Sounds  sounds;
             auto    state = target(journal);
             auto    sound = ArcG::sound->load(soundtest::flatSound(50), 1, true);
             sound->play();
             sound->onComplete = Bound<void()>::to(state);
             state.reset();
             sounds.frame(60);
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 0);
             EXPECT_TRUE(sound->get_playing()) << "the sound loops on";
         }},
        {"SoundFrontEnd::update", Callee::EndsItsCaller,
         [] {
             // The music's completion lets the engine's sound front end go; the front end finishes its step, which
             // steps the list it held, and goes after it.
             Journal                                 journal;
             Sounds                                  sounds;
             const std::weak_ptr<arc::SoundFrontEnd> gone = ArcG::sound;
             auto                                    music = Sounds::endingMusic();
             music->onComplete = lang::detached([&] {
                 ++journal.calls;
                 ArcG::sound = nullptr;
             });
             auto other = Sounds::ending();
             other->onComplete = lang::detached([&] { ++journal.others; });
             sounds.frame(60);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.others, 1) << "the sound after the music completed in the dropped front end's step";
             EXPECT_TRUE(gone.expired());
         }},
    };
    // A volume handler that lets the front end go while it changes the volume.
    const std::vector<std::pair<const char*, std::function<void(arc::SoundFrontEnd&)>>> changes = {
        {"SoundFrontEnd::set_volume", [](arc::SoundFrontEnd& front) { EXPECT_EQ(front.set_volume(0.5), 0.5); }},
        {"SoundFrontEnd::changeVolume", [](arc::SoundFrontEnd& front) { front.changeVolume(-0.1); }},
        {"SoundFrontEnd::toggleMuted", [](arc::SoundFrontEnd& front) { front.toggleMuted(); }},
    };
    // A completion that ends its own sound runs in the front end's update: the onComplete rows are its rows too.
    const std::vector<std::pair<size_t, Callee>> completions = {
        {0, Callee::DestroysItsObject}, {1, Callee::DropsItsObject}, {3, Callee::ObjectDroppedBefore}};
    for (const auto& [i, callee] : completions) rows.push_back({"SoundFrontEnd::update", callee, rows[i].run});
    // The handler's object destroys itself, is let go by its owner, or went before: the volume changes all the same.
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back(
            {"SoundFrontEnd::volumeHandler", callee, [callee] {
                 Journal                     journal;
                 Sounds                      sounds;
                 auto                        owner = target(journal);
                 const std::weak_ptr<Target> gone = owner;
                 if (callee == Callee::DestroysItsObject) owner->act = [&] { owner->destroy(); };
                 if (callee == Callee::DropsItsObject) owner->act = [&] { owner.reset(); };
                 ArcG::sound->volumeHandler = Bound<void(double)>::to(owner);
                 if (callee == Callee::ObjectDroppedBefore) owner.reset();
                 ArcG::sound->toggleMuted();
                 ArcG::sound->set_volume(0.25);
                 int heard = callee == Callee::DestroysItsObject ? 2 : callee == Callee::DropsItsObject ? 1 : 0;
                 EXPECT_EQ(journal.calls, heard) << "a handler whose object has gone hears nothing";
                 EXPECT_EQ(ArcG::sound->get_volume(), 0.25);
                 EXPECT_TRUE(ArcG::sound->muted);
                 EXPECT_EQ(gone.expired(), callee != Callee::DestroysItsObject);
             }});
    }
    // The handler lets the front end go, which finishes the change and goes after it.
    auto dropsTheFrontEnd = [](const std::function<void(arc::SoundFrontEnd&)>& change) {
        Journal                                 journal;
        Sounds                                  sounds;
        const std::weak_ptr<arc::SoundFrontEnd> gone = ArcG::sound;
        ArcG::sound->volumeHandler = lang::detached([&](double) {
            ++journal.calls;
            ArcG::sound = nullptr;
        });
        change(*gone.lock());
        EXPECT_EQ(journal.calls, 1);
        EXPECT_TRUE(gone.expired());
    };
    for (const auto& [member, change] : changes) {
        rows.push_back(
            {member, Callee::EndsItsCaller, [dropsTheFrontEnd, change = change] { dropsTheFrontEnd(change); }});
        // One change at a time, its handler's object destroyed, let go or gone before.
        for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
            rows.push_back({member, callee, [callee, change = change] {
                                Journal                     journal;
                                Sounds                      sounds;
                                auto                        owner = target(journal);
                                const std::weak_ptr<Target> gone = owner;
                                if (callee == Callee::DestroysItsObject) owner->act = [&] { owner->destroy(); };
                                if (callee == Callee::DropsItsObject) owner->act = [&] { owner.reset(); };
                                ArcG::sound->volumeHandler = Bound<void(double)>::to(owner);
                                if (callee == Callee::ObjectDroppedBefore) owner.reset();
                                change(*ArcG::sound);
                                EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
                                EXPECT_EQ(gone.expired(), callee != Callee::DestroysItsObject);
                            }});
        }
    }
    rows.push_back({"SoundFrontEnd::volumeHandler", Callee::EndsItsCaller,
                    [dropsTheFrontEnd, change = changes[0].second] { dropsTheFrontEnd(change); }});
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// flickers

/// An object that blinks once for 0.04 s and completes in the first step.
std::shared_ptr<arc::ArcObject> blinking(const arc::ArcFlicker::Callback& completion,
                                         const arc::ArcFlicker::Callback& progress = nullptr) {
    auto object = lang::make<arc::ArcObject>(0.0, 0.0, 8.0, 8.0);
    arc::ArcFlicker::flicker(object, 0.04, 0.04, true, true, completion, progress);
    return object;
}

/// The first of two blinking objects completes (or toggles, `progress`) and calls its owner, which destroys the
/// object or lets itself go, or went before; the second object's flicker does the same in the same step.
void runFlickerCase(Callee callee, bool progress = false) {
    Journal                         journal;
    Plugins                         engine;
    auto                            owner = target(journal);
    const std::weak_ptr<Target>     gone = owner;
    const arc::ArcFlicker::Callback bound = Bound<void(arc::ArcFlicker*)>::to(owner);
    const arc::ArcFlicker::Callback counted = lang::detached([&](arc::ArcFlicker*) { ++journal.others; });
    auto                            own = progress ? blinking(nullptr, bound) : blinking(bound);
    auto                            other = progress ? blinking(nullptr, counted) : blinking(counted);
    if (callee == Callee::DestroysItsObject) owner->act = [&] { own->destroy(); };
    if (callee == Callee::DropsItsObject) owner->act = [&] { owner.reset(); };
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    Plugins::step(0.05);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(journal.others, 1) << "the other flicker had its turn";
    EXPECT_FALSE(arc::ArcFlicker::isFlickering(own.get()));
    EXPECT_EQ(gone.expired(), callee != Callee::DestroysItsObject);
}

std::vector<CallOutRow> flickerRows() {
    std::vector<CallOutRow> rows;
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcFlicker::completionCallback", callee, [callee] { runFlickerCase(callee); }});
        rows.push_back({"ArcFlicker::progressCallback", callee, [callee] { runFlickerCase(callee, true); }});
    }
    // A toggle (or a completion) tears the engine's plugins down: the timer manager that drives every flicker is
    // destroyed, and its step ends.
    auto tearsDown = [](bool progress) {
        Journal                         journal;
        Plugins                         engine;
        const arc::ArcFlicker::Callback tearing = lang::detached([&](arc::ArcFlicker*) {
            ++journal.calls;
            ArcG::plugins->destroyAll();
        });
        const arc::ArcFlicker::Callback late = lang::detached([&](arc::ArcFlicker*) { ++journal.afterGone; });
        auto                            own = progress ? blinking(nullptr, tearing) : blinking(tearing);
        auto                            other = progress ? blinking(nullptr, late) : blinking(late);
        auto                            timers = ArcTimer::globalManager;
        timers->update(STEP * 3);
        EXPECT_EQ(journal.calls, 1);
        EXPECT_EQ(journal.afterGone, 0);
    };
    rows.push_back({"ArcFlicker::completionCallback", Callee::EndsItsCaller, [tearsDown] { tearsDown(false); }});
    rows.push_back({"ArcFlicker::flickerProgress", Callee::EndsItsCaller, [tearsDown] { tearsDown(true); }});
    std::vector<CallOutRow> more = {
        {"ArcFlicker::progressCallback", Callee::EndsItsCaller, [tearsDown] { tearsDown(true); }},
        {"ArcFlicker::flickerProgress", Callee::DestroysItsObject,
         [] {
             // The toggle's callback destroys the flicker: its completion is not called, the other's is.
             Journal journal;
             Plugins engine;
             auto    own = blinking(lang::detached([&](arc::ArcFlicker*) { ++journal.afterGone; }),
                                    lang::detached([&](arc::ArcFlicker* flicker) {
                                     ++journal.calls;
                                     flicker->destroy();
                                 }));
             auto    other = blinking(lang::detached([&](arc::ArcFlicker*) { ++journal.others; }));
             Plugins::step(0.05);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.afterGone, 0) << "a destroyed flicker completes nothing";
             EXPECT_EQ(journal.others, 1);
         }},
        {"ArcFlicker::flickerProgress", Callee::DropsItsObject,
         [] {
             // The toggle's callback stops the flicker, which goes back to its set: it is no longer this run's.
             Journal                         journal;
             Plugins                         engine;
             std::shared_ptr<arc::ArcObject> own;
             own = blinking(lang::detached([&](arc::ArcFlicker*) { ++journal.afterGone; }),
                            lang::detached([&](arc::ArcFlicker*) {
                                ++journal.calls;
                                arc::ArcFlicker::stopFlickering(own.get());
                            }));
             auto other = blinking(lang::detached([&](arc::ArcFlicker*) { ++journal.others; }));
             Plugins::step(0.05);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.afterGone, 0) << "a stopped flicker completes nothing";
             EXPECT_EQ(journal.others, 1);
             EXPECT_FALSE(arc::ArcFlicker::isFlickering(own.get()));
             EXPECT_TRUE(own->get_visible()) << "stopping shows the object";
         }},
        {"ArcFlicker::flickerProgress", Callee::ObjectDroppedBefore,
         [] {
             // A flicker still running when the engine is torn down keeps nothing of it.
             Journal journal;
             Plugins engine;
             auto    object = lang::make<arc::ArcObject>(0.0, 0.0, 8.0, 8.0);
             arc::ArcFlicker::flicker(object, 10, 0.04, true, true, nullptr,
                                      lang::detached([&](arc::ArcFlicker*) { ++journal.afterGone; }));
             const std::weak_ptr<arc::ArcObject> gone = object;
             object.reset();
             auto timers = ArcTimer::globalManager;
             ArcG::plugins->destroyAll();
             timers->update(1);
             EXPECT_TRUE(gone.expired()) << "no running flicker outlives the engine's teardown";
             EXPECT_EQ(journal.afterGone, 0);
         }},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// cameras

/// A camera front end with two cameras of the engine's default size.
struct Cameras {
    Engine                               engine;
    std::shared_ptr<arc::CameraFrontEnd> front = lang::make<arc::CameraFrontEnd>();
    std::shared_ptr<arc::ArcCamera>      first = front->add(lang::make<arc::ArcCamera>());
    std::shared_ptr<arc::ArcCamera>      second = front->add(lang::make<arc::ArcCamera>());
    void                                 step() const { front->update(STEP); }
};

/// A camera effect that ends within one step and then calls its completion.
struct CameraEffect {
    const char*                                                                      member;
    std::function<void(arc::ArcCamera&, const arc::ArcCamera::Callback& onComplete)> start;
};

std::vector<CameraEffect> cameraEffects() {
    return {
        {"ArcCamera::_fxFlashComplete",
         [](arc::ArcCamera& camera, const arc::ArcCamera::Callback& done) { camera.flash(0xFFFFFFFF, 0.01, done); }},
        {"ArcCamera::_fxFadeComplete",
         [](arc::ArcCamera& camera, const arc::ArcCamera::Callback& done) {
             camera.fade(0xFF000000, 0.01, false, done);
         }},
        {"ArcCamera::_fxShakeComplete",
         [](arc::ArcCamera& camera, const arc::ArcCamera::Callback& done) { camera.shake(0.05, 0.01, done); }},
    };
}

/// The first camera's effect ends its camera, or finds its target gone; the second camera's ends in the same step.
void runCameraCase(const CameraEffect& effect, Callee callee) {
    Journal                             journal;
    Cameras                             cameras;
    auto                                owner = target(journal);
    const std::weak_ptr<arc::ArcCamera> gone = cameras.first;
    if (callee == Callee::DestroysItsObject) owner->act = [&] { cameras.front->remove(cameras.first, true); };
    if (callee == Callee::DropsItsObject) {
        owner->act = [&] {
            cameras.front->remove(cameras.first, false);
            cameras.first.reset();
        };
    }
    effect.start(*cameras.first, Bound<void()>::to(owner));
    effect.start(*cameras.second, lang::detached([&] { ++journal.others; }));
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    cameras.step();
    EXPECT_EQ(journal.others, 1) << "the next camera keeps its step";
    cameras.step();
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    if (callee == Callee::DropsItsObject) {
        EXPECT_TRUE(gone.expired());
    }
}

/// The first camera's effect drops the camera front end stepping it, which finishes its step (the second camera's
/// effect ends in it) and goes after it.
void runCameraFrontEndDropped(const CameraEffect& effect) {
    Journal                                  journal;
    Cameras                                  cameras;
    arc::CameraFrontEnd*                     front = cameras.front.get();
    const std::weak_ptr<arc::CameraFrontEnd> gone = cameras.front;
    effect.start(*cameras.first, lang::detached([&] {
        ++journal.calls;
        cameras.front.reset();
    }));
    effect.start(*cameras.second, lang::detached([&] { ++journal.others; }));
    front->update(STEP);
    EXPECT_EQ(journal.calls, 1);
    EXPECT_EQ(journal.others, 1) << "the second camera kept its step";
    EXPECT_TRUE(gone.expired());
}

std::vector<CallOutRow> cameraRows() {
    std::vector<CallOutRow> rows;
    for (const CameraEffect& effect : cameraEffects()) {
        for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
            rows.push_back({effect.member, callee, [effect, callee] { runCameraCase(effect, callee); }});
        }
        rows.push_back({effect.member, Callee::EndsItsCaller, [effect] { runCameraFrontEndDropped(effect); }});
    }
    // The front end's step and each camera's step run the effects' completions: their rows are the flash's.
    const CameraEffect flash = cameraEffects()[0];
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back({"CameraFrontEnd::update", callee, [flash, callee] { runCameraCase(flash, callee); }});
    }
    for (Callee callee : {Callee::DestroysItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcCamera::update", callee, [flash, callee] { runCameraCase(flash, callee); }});
    }
    rows.push_back({"ArcCamera::update", Callee::EndsItsCaller, [flash] { runCameraFrontEndDropped(flash); }});
    rows.push_back({"ArcCamera::update", Callee::DropsItsObject, [] {
                        // A camera stepped on its own, whose only owner lets it go in its flash's completion.
                        Journal                         journal;
                        Engine                          engine;
                        std::shared_ptr<arc::ArcCamera> owned = lang::make<arc::ArcCamera>();
                        arc::ArcCamera*                 camera = owned.get();
                        camera->flash(0xFFFFFFFF, 0.01, lang::detached([&] {
                                          ++journal.calls;
                                          owned.reset();
                                      }));
                        camera->update(STEP);
                        EXPECT_EQ(journal.calls, 1);
                        EXPECT_EQ(owned, nullptr);
                    }});
    rows.push_back({"CameraFrontEnd::update", Callee::EndsItsCaller, [] {
                        // The first camera's flash drops the front end, which finishes its step and goes after it.
                        Journal                                  journal;
                        Cameras                                  cameras;
                        arc::CameraFrontEnd*                     front = cameras.front.get();
                        const std::weak_ptr<arc::CameraFrontEnd> gone = cameras.front;
                        cameras.first->flash(0xFFFFFFFF, 0.01, lang::detached([&] {
                                                 ++journal.calls;
                                                 cameras.front.reset();
                                             }));
                        cameras.second->flash(0xFFFFFFFF, 0.01, lang::detached([&] { ++journal.others; }));
                        front->update(STEP);
                        EXPECT_EQ(journal.calls, 1);
                        EXPECT_EQ(journal.others, 1) << "the second camera kept its step";
                        EXPECT_TRUE(gone.expired());
                    }});
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// the preloaders, the application's exit and the save

/// A preloader of two libraries whose progress reports (`progress`) or completion go to an owner that destroys
/// itself, lets itself go, drops the preloader, or went before; the other callback counts the rest of the load.
void runAssetPreloaderCase(bool progress, Callee callee) {
    Journal                                   journal;
    auto                                      owner = target(journal);
    const std::weak_ptr<Target>               ownerGone = owner;
    auto                                      owned = lang::make<dais::AssetPreloader>();
    const std::weak_ptr<dais::AssetPreloader> preloaderGone = owned;
    dais::AssetPreloader*                     preloader = owned.get();
    preloader->addLibraryName("timing.first");
    preloader->addLibraryName("timing.second");
    if (callee == Callee::DestroysItsObject) owner->act = [&] { owner->destroy(); };
    if (callee == Callee::DropsItsObject) owner->act = [&] { owner.reset(); };
    if (callee == Callee::EndsItsCaller) owner->act = [&] { owned.reset(); };
    if (progress) {
        preloader->onProgress = Bound<void(int, int)>::to(owner);
        preloader->onComplete = lang::detached([&] { ++journal.others; });
    } else {
        preloader->onProgress = lang::detached([&](int, int) { ++journal.others; });
        preloader->onComplete = Bound<void()>::to(owner);
    }
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    preloader->load();
    // A destroyed owner is still there to hear, a dropped one hears no more; a dropped preloader finishes its load.
    const int reports = callee == Callee::ObjectDroppedBefore ? 0 : callee == Callee::DropsItsObject ? 1 : 2;
    EXPECT_EQ(journal.calls, progress ? reports : std::min(reports, 1));
    EXPECT_EQ(journal.others, progress ? 1 : 2) << "the load ran to its end";
    EXPECT_EQ(ownerGone.expired(), callee == Callee::DropsItsObject || callee == Callee::ObjectDroppedBefore);
    EXPECT_EQ(preloaderGone.expired(), callee == Callee::EndsItsCaller);
    if (callee != Callee::EndsItsCaller) {
        EXPECT_TRUE(preloader->complete());
    }
}

/// Two exit listeners, the first bound to an owner that destroys itself, lets itself go or drops the application,
/// or went before; the second is the rest of the exit.
void runExitCase(Callee callee) {
    Journal                                journal;
    auto                                   owner = target(journal);
    const std::weak_ptr<Target>            ownerGone = owner;
    auto                                   owned = lang::make<keel::Application>();
    const std::weak_ptr<keel::Application> applicationGone = owned;
    keel::Application*                     application = owned.get();
    if (callee == Callee::DestroysItsObject) owner->act = [&] { owner->destroy(); };
    if (callee == Callee::DropsItsObject) owner->act = [&] { owner.reset(); };
    if (callee == Callee::EndsItsCaller) owner->act = [&] { owned.reset(); };
    application->addExitListener(Bound<void()>::to(owner));
    application->addExitListener(lang::detached([&] { ++journal.others; }));
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    application->dispatchExit();
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(journal.others, 1) << "the next listener kept its turn";
    EXPECT_EQ(ownerGone.expired(), callee == Callee::DropsItsObject || callee == Callee::ObjectDroppedBefore);
    EXPECT_EQ(applicationGone.expired(), callee == Callee::EndsItsCaller);
}

/// The program's start: the engine's loading screen on a window, shown by a preloader whose loading is done, hands
/// over in its second frame, which finishes the preloader; its end goes to an owner that destroys itself, lets
/// itself go, or drops the preloader (as the program does), or went before. A sprite on the window after the screen
/// counts the frames' turns that come after the hand-over.
void runPreloaderFinishCase(Callee callee) {
    Journal                          journal;
    HeadlessStage                    window{832, 480};
    auto                             owner = target(journal);
    const std::weak_ptr<Target>      ownerGone = owner;
    std::shared_ptr<dais::Preloader> owned =
        lang::make<dais::Preloader>(lang::make<arc::ArcPreloader>(), window.stage->get_root());
    const std::weak_ptr<dais::Preloader>     preloaderGone = owned;
    const std::weak_ptr<dais::DisplayObject> screenGone = owned->get_display();
    auto                                     later = lang::make<dais::Sprite>();
    const lang::Connection                   counted =
        later->connect(dais::Event::ENTER_FRAME, lang::detached([&journal](dais::Event&) { ++journal.others; }));
    window.stage->get_root()->addChild(later);
    if (callee == Callee::DestroysItsObject) owner->act = [&] { owner->destroy(); };
    if (callee == Callee::DropsItsObject) owner->act = [&] { owner.reset(); };
    if (callee == Callee::EndsItsCaller) owner->act = [&] { owned.reset(); };
    owned->onComplete = Bound<void()>::to(owner);
    if (callee == Callee::ObjectDroppedBefore) owner.reset();
    owned->start();
    window.application->runFrames(2);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(journal.others, 2) << "the frame of the hand-over ran to its end";
    EXPECT_TRUE(screenGone.expired()) << "the screen left and went with the frame";
    EXPECT_EQ(window.stage->get_root()->get_numChildren(), 1);
    EXPECT_EQ(ownerGone.expired(), callee == Callee::DropsItsObject || callee == Callee::ObjectDroppedBefore);
    EXPECT_EQ(preloaderGone.expired(), callee == Callee::EndsItsCaller);
    window.application->runFrames(1);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1) << "the end comes once";
}

std::vector<CallOutRow> platformRows() {
    std::vector<CallOutRow> rows;
    for (Callee callee :
         {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        rows.push_back({"Preloader::finish", callee, [callee] { runPreloaderFinishCase(callee); }});
    }
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back({"AssetPreloader::load", callee, [callee] { runAssetPreloaderCase(true, callee); }});
        rows.push_back({"Application::dispatchExit", callee, [callee] { runExitCase(callee); }});
    }
    for (Callee callee : {Callee::DestroysItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        rows.push_back({"AssetPreloader::onProgress", callee, [callee] { runAssetPreloaderCase(true, callee); }});
        rows.push_back({"Application::exitListeners_", callee, [callee] { runExitCase(callee); }});
    }
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller}) {
        rows.push_back({"AssetPreloader::onComplete", callee, [callee] { runAssetPreloaderCase(false, callee); }});
    }
    std::vector<CallOutRow> more = {
        {"Preloader::onComplete", Callee::DropsItsObject,
         [] {
             // As the program does: the loading screen's end lets the preloader go.
             Journal          journal;
             auto             root = lang::make<dais::Sprite>();
             auto             owned = lang::make<dais::Preloader>(lang::make<dais::Sprite>(), root);
             dais::Preloader* preloader = owned.get();
             owned->onComplete = lang::detached([&] {
                 ++journal.calls;
                 owned.reset();
             });
             preloader->start();
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(root->get_numChildren(), 0);
         }},
        {"AssetPreloader::load", Callee::EndsItsCaller,
         [] {
             // The first report drops the preloader, which finishes its load and goes after it.
             Journal                                   journal;
             auto                                      owned = lang::make<dais::AssetPreloader>();
             const std::weak_ptr<dais::AssetPreloader> gone = owned;
             dais::AssetPreloader*                     preloader = owned.get();
             preloader->addLibraryName("timing.first");
             preloader->addLibraryName("timing.second");
             preloader->onProgress = lang::detached([&](int, int) {
                 ++journal.calls;
                 owned.reset();
             });
             preloader->onComplete = lang::detached([&] { ++journal.others; });
             preloader->load();
             EXPECT_EQ(journal.calls, 2) << "both libraries reported";
             EXPECT_EQ(journal.others, 1) << "and the load completed";
             EXPECT_TRUE(gone.expired());
         }},
        {"AssetPreloader::onProgress", Callee::DropsItsObject,
         [] {
             Journal journal;
             auto    owner = target(journal);
             owner->act = [&] { owner.reset(); };
             auto preloader = lang::make<dais::AssetPreloader>();
             preloader->addLibraryName("timing.first");
             preloader->addLibraryName("timing.second");
             preloader->onProgress = Bound<void(int, int)>::to(owner);
             preloader->onComplete = lang::detached([&] { ++journal.others; });
             preloader->load();
             EXPECT_EQ(journal.calls, 1) << "the second report finds its object gone";
             EXPECT_EQ(journal.others, 1);
         }},
        {"AssetPreloader::onComplete", Callee::ObjectDroppedBefore,
         [] {
             Journal journal;
             auto    owner = target(journal);
             auto    preloader = lang::make<dais::AssetPreloader>();
             preloader->onProgress = lang::detached([&](int, int) { ++journal.others; });
             preloader->onComplete = Bound<void()>::to(owner);
             preloader->addLibraryName("timing.first");
             owner.reset();
             preloader->load();
             EXPECT_EQ(journal.calls, 0);
             EXPECT_EQ(journal.others, 1);
             EXPECT_TRUE(preloader->complete());
         }},
        {"Application::exitListeners_", Callee::DropsItsObject,
         [] {
             // A listener that adds one: the list grows, and moves, under the walk that is running the listener,
             // which goes on reading what it captured (a capture small enough to live inside the listener).
             Journal journal;
             auto    application = lang::make<keel::Application>();
             application->addExitListener(lang::detached([&journal] {
                 keel::Application::current()->addExitListener(lang::detached([&journal] { ++journal.afterGone; }));
                 ++journal.calls;
             }));
             application->addExitListener(lang::detached([&journal] { ++journal.others; }));
             application->dispatchExit();
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.others, 1);
             EXPECT_EQ(journal.afterGone, 0) << "a listener added while the exit runs comes too late";
         }},
        {"Application::dispatchExit", Callee::EndsItsCaller,
         [] {
             // A listener drops the application, which finishes its exit and goes after it.
             Journal                                journal;
             auto                                   owned = lang::make<keel::Application>();
             const std::weak_ptr<keel::Application> gone = owned;
             keel::Application*                     application = owned.get();
             application->addExitListener(lang::detached([&] {
                 ++journal.calls;
                 owned.reset();
             }));
             application->addExitListener(lang::detached([&] { ++journal.others; }));
             application->dispatchExit();
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.others, 1) << "the next listener kept its turn";
             EXPECT_TRUE(gone.expired());
         }},
        {"ArcSave::_onComplete", Callee::DestroysItsObject,
         [] {
             Journal     journal;
             TempStorage storage;
             auto        save = lang::make<arc::ArcSave>();
             ASSERT_TRUE(save->bind("timing"));
             EXPECT_TRUE(save->close(0, lang::detached([&](bool) {
                                         ++journal.calls;
                                         save->destroy();
                                     })));
             EXPECT_EQ(journal.calls, 1);
             EXPECT_FALSE(save->isBound());
         }},
        {"ArcSave::_onComplete", Callee::DropsItsObject,
         [] {
             Journal     journal;
             TempStorage storage;
             auto        owner = target(journal);
             owner->act = [&] { owner.reset(); };
             const std::weak_ptr<Target> gone = owner;
             auto                        save = lang::make<arc::ArcSave>();
             ASSERT_TRUE(save->bind("timing"));
             EXPECT_TRUE(save->flush(0, Bound<void(bool)>::to(owner)));
             EXPECT_EQ(journal.calls, 1);
             EXPECT_TRUE(gone.expired());
             EXPECT_TRUE(save->isBound());
         }},
        {"ArcSave::onDone", Callee::DropsItsObject,
         [] {
             // The close's callback lets the save go before the close has unbound it.
             Journal       journal;
             TempStorage   storage;
             auto          owned = lang::make<arc::ArcSave>();
             arc::ArcSave* save = owned.get();
             ASSERT_TRUE(save->bind("timing"));
             EXPECT_TRUE(save->close(0, lang::detached([&](bool) {
                                         ++journal.calls;
                                         owned.reset();
                                     })));
             EXPECT_EQ(journal.calls, 1);
         }},
        {"ArcSave::onDone", Callee::DestroysItsObject,
         [] {
             // A flush's callback destroys the save: the flush still reports its success.
             Journal     journal;
             TempStorage storage;
             auto        save = lang::make<arc::ArcSave>();
             ASSERT_TRUE(save->bind("timing"));
             EXPECT_TRUE(save->flush(0, lang::detached([&](bool) {
                                         ++journal.calls;
                                         save->destroy();
                                     })));
             EXPECT_EQ(journal.calls, 1);
             EXPECT_FALSE(save->isBound());
         }},
        {"ArcSave::onDone", Callee::ObjectDroppedBefore,
         [] {
             // The close's callback is bound to a screen that has gone: the close unbinds the save all the same.
             Journal     journal;
             TempStorage storage;
             auto        screen = target(journal);
             auto        save = lang::make<arc::ArcSave>();
             ASSERT_TRUE(save->bind("timing"));
             const arc::ArcSave::Callback bound = Bound<void(bool)>::to(screen);
             screen.reset();
             EXPECT_TRUE(save->close(0, bound));
             EXPECT_EQ(journal.calls, 0);
             EXPECT_FALSE(save->isBound());
         }},
        {"ArcSave::_onComplete", Callee::EndsItsCaller,
         [] {
             // The flush's callback lets the save go: the save finishes the flush and goes after it.
             Journal                           journal;
             TempStorage                       storage;
             auto                              owned = lang::make<arc::ArcSave>();
             const std::weak_ptr<arc::ArcSave> gone = owned;
             arc::ArcSave*                     save = owned.get();
             ASSERT_TRUE(save->bind("timing"));
             EXPECT_TRUE(save->flush(0, lang::detached([&](bool) {
                                         ++journal.calls;
                                         owned.reset();
                                     })));
             EXPECT_EQ(journal.calls, 1);
             EXPECT_TRUE(gone.expired());
         }},
        {"ArcSave::_onComplete", Callee::ObjectDroppedBefore,
         [] {
             Journal     journal;
             TempStorage storage;
             auto        owner = target(journal);
             auto        save = lang::make<arc::ArcSave>();
             ASSERT_TRUE(save->bind("timing"));
             const arc::ArcSave::Callback bound = Bound<void(bool)>::to(owner);
             owner.reset();
             EXPECT_TRUE(save->flush(0, bound));
             EXPECT_EQ(journal.calls, 0);
             EXPECT_TRUE(save->isBound()) << "a flush keeps the save bound";
         }},
        {"Preloader::onComplete", Callee::DestroysItsObject,
         [] {
             // The loading screen's end goes to a state that destroys itself in it.
             Journal journal;
             auto    state = target(journal);
             state->act = [&] { state->destroy(); };
             auto root = lang::make<dais::Sprite>();
             auto preloader = lang::make<dais::Preloader>(lang::make<dais::Sprite>(), root);
             preloader->onComplete = Bound<void()>::to(state);
             preloader->start();
             preloader->start();
             EXPECT_EQ(journal.calls, 1) << "the end is called once";
             EXPECT_EQ(root->get_numChildren(), 0);
         }},
        {"Preloader::onComplete", Callee::EndsItsCaller,
         [] {
             // The loading screen's end lets the preloader calling it go: the preloader finishes and goes after.
             Journal                              journal;
             auto                                 root = lang::make<dais::Sprite>();
             auto                                 owned = lang::make<dais::Preloader>(lang::make<dais::Sprite>(), root);
             const std::weak_ptr<dais::Preloader> gone = owned;
             dais::Preloader*                     preloader = owned.get();
             owned->onComplete = lang::detached([&] {
                 ++journal.calls;
                 owned.reset();
             });
             preloader->start();
             EXPECT_EQ(journal.calls, 1);
             EXPECT_TRUE(gone.expired());
             EXPECT_EQ(root->get_numChildren(), 0);
         }},
        {"Preloader::onComplete", Callee::ObjectDroppedBefore,
         [] {
             Journal journal;
             auto    state = target(journal);
             auto    root = lang::make<dais::Sprite>();
             auto    preloader = lang::make<dais::Preloader>(lang::make<dais::Sprite>(), root);
             preloader->onComplete = Bound<void()>::to(state);
             state.reset();
             preloader->start();
             EXPECT_EQ(journal.calls, 0);
             EXPECT_EQ(root->get_numChildren(), 0) << "the loading screen left all the same";
         }},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// --- a chain of tweens

/// A chained tween whose start runs a row's hook after its own and counts its starts; it writes to itself after the
/// hook, so a start that went on in a freed tween is a sanitizer report.
class Chained : public arc::NumTween {
public:
    int                           starts = 0;
    int                           after = 0;
    std::function<void(Chained&)> hook;

    ArcTween* start() override {
        ArcTween* started = NumTween::start();
        ++starts;
        if (auto act = std::exchange(hook, nullptr)) act(*this);
        ++after;
        return started;
    }
};

/// A running tween of a manager with two tweens chained after it. Outside any frame, so whatever a start lets go of
/// is freed at once unless a guard holds it.
struct Chain {
    std::shared_ptr<arc::ArcTweenManager> manager = lang::make<arc::ArcTweenManager>();
    std::shared_ptr<ArcTween>             first;
    std::weak_ptr<ArcTween>               watchedFirst;
    std::vector<std::shared_ptr<Chained>> chained;

    Chain() {
        first = manager->num(0, 1, 1.0);
        watchedFirst = first;
        for (int i = 0; i < 2; ++i) {
            auto next = lang::make<Chained>(TweenOptions{}, manager);
            next->tween(0, 1, 1.0);
            first->then(next);
            next->starts = 0;  // setting the tween up started it once
            chained.push_back(next);
        }
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() {
        if (manager) manager->clear();
    }
    Chained& at(std::size_t index) const { return *chained[index]; }
    int      starts(std::size_t index) const { return chained[index]->starts; }
    /// The manager's steps until the second chained tween, started at the first one's end, is done: each runs.
    void runOut() const {
        for (int step = 0; step < 3; ++step) manager->update(0.75);
    }
};

std::vector<CallOutRow> chainRows() {
    return {
        {"ArcTween::processTweenChain", Callee::DestroysItsObject,
         [] {
             // The second tween's start destroys it: it takes no part, and the chain goes on with the third.
             Chain c;
             c.at(0).hook = [](Chained& self) { self.destroy(); };
             c.first->cancel();
             EXPECT_EQ(c.starts(0), 1);
             EXPECT_EQ(c.starts(1), 1) << "the chain goes on with the tween after the destroyed one";
             c.runOut();
             EXPECT_TRUE(c.at(1).finished);
             // One destroyed while it waited is passed over in the same way.
             Chain waiting;
             waiting.at(0).destroy();
             waiting.first->cancel();
             EXPECT_EQ(waiting.starts(0), 0) << "a destroyed tween does not start";
             EXPECT_EQ(waiting.starts(1), 1);
         }},
        {"ArcTween::processTweenChain", Callee::EndsItsCaller,
         [] {
             // The second tween's start destroys the tween before it, or makes its manager and the row drop it.
             for (bool destroyed : {true, false}) {
                 Chain c;
                 c.at(0).hook = [&c, destroyed](Chained&) {
                     if (destroyed) {
                         c.first->destroy();
                     } else {
                         c.manager->remove(c.first, false);
                         c.first = nullptr;
                     }
                 };
                 c.first->cancel();
                 EXPECT_EQ(c.starts(0), 1) << destroyed;
                 EXPECT_TRUE(c.watchedFirst.expired() || destroyed) << "a dropped tween is freed as its end returns";
                 c.runOut();
                 EXPECT_TRUE(c.at(0).finished) << "the started tween runs in its manager, destroyed " << destroyed;
                 // A destroyed tween lets its chain go with it; a dropped one hands it on first.
                 EXPECT_EQ(c.starts(1), destroyed ? 0 : 1) << destroyed;
             }
         }},
    };
}

/// A number tween whose destroy runs a hook of the row's: the call a manager's clear makes of each tween.
class DestroyHooked : public arc::NumTween {
public:
    std::function<void(DestroyHooked&)> hook;
    int                                 destroys = 0;

    void onDestroy() override {
        NumTween::onDestroy();
        ++destroys;
        if (auto act = std::exchange(hook, nullptr)) act(*this);
    }
};

/// A manager with three such tweens, outside any frame, so whatever a destroy lets go of is freed at once unless a
/// guard holds it.
struct Cleared {
    std::shared_ptr<arc::ArcTweenManager>       manager = lang::make<arc::ArcTweenManager>();
    std::vector<std::shared_ptr<DestroyHooked>> tweens;

    Cleared() {
        for (int i = 0; i < 3; ++i) {
            auto tween = lang::make<DestroyHooked>(TweenOptions{}, manager);
            tween->tween(0, 1, 1.0);
            manager->add(tween);
            tweens.push_back(tween);
        }
    }
    DestroyHooked& at(std::size_t index) const { return *tweens[index]; }
    int            destroys(std::size_t index) const { return tweens[index]->destroys; }
};

std::vector<CallOutRow> clearRows() {
    return {
        {"ArcTweenManager::clear", Callee::DropsItsObject,
         [] {
             // The first tween's destroy takes it out (the last moves into its slot) and the row lets it go.
             Cleared                 c;
             std::weak_ptr<ArcTween> gone = c.tweens[0];
             c.at(0).hook = [&c](DestroyHooked& self) {
                 c.manager->remove(self.self<ArcTween>(), false);
                 c.tweens[0] = nullptr;
             };
             c.manager->clear();
             EXPECT_TRUE(gone.expired()) << "the dropped tween goes once the clear returns";
             EXPECT_EQ(c.destroys(1), 1) << "the tween moved into the taken slot is destroyed all the same";
             EXPECT_EQ(c.destroys(2), 1);
             EXPECT_TRUE(c.manager->get_tweens().empty());
         }},
        {"ArcTweenManager::clear", Callee::EndsItsCaller,
         [] {
             // The first tween's destroy destroys the manager, or makes the row drop it.
             for (bool destroyed : {true, false}) {
                 Cleared                             c;
                 std::weak_ptr<arc::ArcTweenManager> gone = c.manager;
                 c.at(0).hook = [&c, destroyed](DestroyHooked&) {
                     if (destroyed) {
                         c.manager->destroy();
                     } else {
                         c.manager = nullptr;
                     }
                 };
                 arc::ArcTweenManager* const manager = c.manager.get();
                 manager->clear();
                 EXPECT_EQ(c.destroys(0), 1) << destroyed;
                 // A destroyed manager ends the walk; a dropped one finishes it and goes as it returns.
                 EXPECT_EQ(c.destroys(1), destroyed ? 0 : 1) << destroyed;
                 EXPECT_EQ(c.destroys(2), destroyed ? 0 : 1) << destroyed;
                 if (!destroyed) {
                     EXPECT_TRUE(gone.expired());
                 }
             }
         }},
        {"ArcTweenManager::clear", Callee::ObjectDroppedBefore,
         [] {
             // A tween taken out and let go of before the clear is no longer the manager's to destroy.
             Cleared                 c;
             std::weak_ptr<ArcTween> gone = c.tweens[1];
             c.manager->remove(c.tweens[1], false);
             c.tweens[1] = nullptr;
             EXPECT_TRUE(gone.expired());
             c.manager->clear();
             EXPECT_EQ(c.destroys(0), 1);
             EXPECT_EQ(c.destroys(2), 1);
             EXPECT_TRUE(c.manager->get_tweens().empty());
         }},
    };
}

std::vector<CallOutRow> timingRows() {
    std::vector<CallOutRow> rows;
    for (auto part : {timerRows, tweenRows, chainRows, clearRows, pathRows, pluginRows, soundRows, flickerRows,
                      cameraRows, platformRows}) {
        auto some = part();
        rows.insert(rows.end(), some.begin(), some.end());
    }
    return rows;
}

}  // namespace timingtable

using lifetime::CallOutTable;

INSTANTIATE_TEST_SUITE_P(Timing, CallOutTable, testing::ValuesIn(timingtable::timingRows()), lifetime::rowName);

namespace timingtable {

std::vector<lifetime::NotApplicable> timingLines() {
    return {
        {"ArcPath::advancePath", Callee::EndsItsCaller,
         "the path calls its completion itself, so ending the caller is ending the path, as the DestroysItsObject and "
         "DropsItsObject rows do"},
        {"ArcTween::processTweenChain", Callee::DropsItsObject,
         "the tween being started is held by the tween before it, as its next, and by the hand-over for its start, "
         "and no user code can let go of either but by destroying that tween, as the EndsItsCaller row does"},
        {"ArcTween::processTweenChain", Callee::ObjectDroppedBefore,
         "a chained tween is held by the chain until its turn, which only the tween before it lets go of (its "
         "cancelChain or its destroy), and then no start is due; the DestroysItsObject row passes over one destroyed "
         "while it waited"},
        {"ArcTweenManager::clear", Callee::DestroysItsObject,
         "the call is the tween's own destroy, which runs once: the DropsItsObject row takes it out and lets it go "
         "from there, and the EndsItsCaller row destroys its manager"},
        {"ArcSave::onDone", Callee::EndsItsCaller,
         "the save calls its callback itself from its flush and close, so ending the caller is ending the save, as the "
         "DestroysItsObject and DropsItsObject rows do"},
    };
}

}  // namespace timingtable

using lifetime::CallOutNotApplicable;

INSTANTIATE_TEST_SUITE_P(Timing, CallOutNotApplicable, testing::ValuesIn(timingtable::timingLines()),
                         lifetime::lineName);
