// The registries held before the callback type existed: their rows keep them so.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/math/ArcCallbackPoint.h"
#include "arc/util/ArcDestroyUtil.h"
#include "arc/util/ArcSignal.h"
#include "dais/display/Sprite.h"
#include "dais/events/Event.h"
#include "dais/events/EventDispatcher.h"
#include "lang/Object.h"
#include "lifetime/CallOutTable.h"

using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::CallOutTable;

namespace {

/// A listener object whose method does to itself, its owner or its caller what the row asks.
class RegistryEar : public arc::ArcBasic {
public:
    lifetime::Journal*            journal = nullptr;
    Callee                        callee = Callee::DestroysItsObject;
    std::shared_ptr<RegistryEar>* owner = nullptr;
    std::function<void()>         endCaller;

    void hear() {
        ++journal->calls;
        if (!owner->get()) ++journal->afterGone;
        switch (callee) {
            case Callee::DestroysItsObject:
                destroy();
                break;
            case Callee::DropsItsObject:
                owner->reset();
                break;
            case Callee::EndsItsCaller:
                endCaller();
                break;
            case Callee::ObjectDroppedBefore:
                break;
        }
    }
    void hearEvent(dais::Event&) { hear(); }
    void heardPoint(arc::ArcPoint*) { hear(); }
};

/// The listener under test, then a second listener that only counts: its turn is the rest of the step.
struct RegistryScene {
    lifetime::Journal            journal;
    std::shared_ptr<RegistryEar> ear = lang::make<RegistryEar>();

    explicit RegistryScene(Callee callee) {
        ear->journal = &journal;
        ear->callee = callee;
        ear->owner = &ear;
    }
    void other() { ++journal.others; }
};

void registrySignal(Callee callee) {
    RegistryScene                  scene(callee);
    auto                           signal = lang::make<arc::ArcSignal0>();
    std::weak_ptr<arc::ArcSignal0> seen = signal;
    scene.ear->endCaller = [&] { signal.reset(); };
    signal->add(lang::Delegate<void()>::bind(scene.ear.get(), &RegistryEar::hear));
    signal->add(lang::detached([&] { scene.other(); }));
    if (callee == Callee::ObjectDroppedBefore) scene.ear.reset();
    signal->dispatch();  // through the only owner, which the call may let go
    EXPECT_EQ(scene.journal.others, 1) << "the next listener gets its turn";
    EXPECT_EQ(scene.journal.afterGone, 0);
    EXPECT_EQ(scene.journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    if (auto held = seen.lock()) {
        scene.journal.calls = 0;
        held->dispatch();
        EXPECT_EQ(scene.journal.calls, scene.ear ? 1 : 0) << "a dropped listener is not called again";
    }
    EXPECT_EQ(scene.journal.afterGone, 0);
}

void registryDispatcher(Callee callee) {
    RegistryScene                        scene(callee);
    auto                                 dispatcher = lang::make<dais::EventDispatcher>();
    std::weak_ptr<dais::EventDispatcher> seen = dispatcher;
    scene.ear->endCaller = [&] { dispatcher.reset(); };
    dispatcher->addEventListener("ping", dais::listener(scene.ear.get(), &RegistryEar::hearEvent));
    dispatcher->addEventListener("ping", dais::EventListener(lang::detached([&](dais::Event&) { scene.other(); })));
    if (callee == Callee::ObjectDroppedBefore) scene.ear.reset();
    dais::Event ping("ping");
    dispatcher->dispatchEvent(ping);  // through the only owner, which the call may let go
    EXPECT_EQ(scene.journal.others, 1) << "the next listener gets its turn";
    EXPECT_EQ(scene.journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    dais::Event again("ping");
    if (auto held = seen.lock()) held->dispatchEvent(again);
    EXPECT_EQ(scene.journal.afterGone, 0) << "a dropped listener is not called again";
}

/// A listener on the target's parent, called in the capture phase, ends what the row asks; the target's own
/// listener is the rest of the dispatch.
void registryDisplayList(Callee callee) {
    RegistryScene scene(callee);
    auto          parent = lang::make<dais::Sprite>();
    auto          target = lang::make<dais::Sprite>();
    parent->addChild(target);
    std::weak_ptr<dais::Sprite> seen = target;
    scene.ear->endCaller = [&] {
        parent->removeChild(target);
        target.reset();
    };
    parent->addEventListener("ping", dais::listener(scene.ear.get(), &RegistryEar::hearEvent), true);
    target->addEventListener("ping", dais::EventListener(lang::detached([&](dais::Event&) { scene.other(); })));
    if (callee == Callee::ObjectDroppedBefore) scene.ear.reset();
    dais::Event ping("ping", true);
    target->dispatchEvent(ping);  // through the only owner, which the call may let go
    EXPECT_EQ(scene.journal.others, 1) << "the target's own listener still runs";
    EXPECT_EQ(scene.journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(scene.journal.afterGone, 0);
    if (callee == Callee::EndsItsCaller) {
        EXPECT_TRUE(seen.expired()) << "the dispatch let the target go at its end";
    }
}

/// A point that reports its changes to a method of its owner; the point outlives an owner that lets it go.
void registryPoint(double (arc::ArcPoint::*change)(double), Callee callee) {
    RegistryScene scene(callee);
    auto          point = lang::make<arc::ArcCallbackPoint>(
        arc::ArcCallbackPoint::Callback::bind(scene.ear.get(), &RegistryEar::heardPoint));
    if (callee == Callee::ObjectDroppedBefore) scene.ear.reset();
    ((*point).*change)(3);
    EXPECT_EQ(scene.journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    ((*point).*change)(4);
    EXPECT_EQ(scene.journal.afterGone, 0) << "an owner that went is not called";
    EXPECT_EQ(point->get_x() + point->get_y(), 4) << "the point still takes its value";
}

/// The point's owner lets the point go from the callback it reports a change to: the change finishes and the point
/// goes after the call.
void registryPointDropped(const std::function<void(arc::ArcCallbackPoint&)>& change, bool bothAxes) {
    RegistryScene scene(Callee::EndsItsCaller);
    const auto    heard = arc::ArcCallbackPoint::Callback::bind(scene.ear.get(), &RegistryEar::heardPoint);
    auto          point = bothAxes ? lang::make<arc::ArcCallbackPoint>(nullptr, nullptr, heard)
                                   : lang::make<arc::ArcCallbackPoint>(heard, heard);
    const std::weak_ptr<arc::ArcCallbackPoint> seen = point;
    scene.ear->endCaller = [&] { point.reset(); };
    change(*seen.lock());
    EXPECT_EQ(scene.journal.calls, 1);
    EXPECT_EQ(scene.journal.afterGone, 0);
    EXPECT_TRUE(seen.expired()) << "the point went once the call was over";
}

/// A point that reports both axes at once to a method of its owner, which destroys itself, lets itself go, or went
/// before.
void registryPointBoth(Callee callee) {
    RegistryScene scene(callee);
    auto          point = lang::make<arc::ArcCallbackPoint>(
        nullptr, nullptr, arc::ArcCallbackPoint::Callback::bind(scene.ear.get(), &RegistryEar::heardPoint));
    if (callee == Callee::ObjectDroppedBefore) scene.ear.reset();
    point->set(1, 2);
    EXPECT_EQ(scene.journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    point->set(3, 4);
    EXPECT_EQ(scene.journal.afterGone, 0) << "an owner that went is not called";
    EXPECT_EQ(point->get_x() + point->get_y(), 7) << "the point still takes its value";
}

/// An owner that alone holds its point, which reports x (and with it y and both axes) to a method of the owner; the
/// first report runs `onReport`. The owner's destroy destroys the point and lets it go, as an owner of one does.
class PointOwner : public arc::ArcBasic {
public:
    std::shared_ptr<arc::ArcCallbackPoint> point;
    std::function<void(PointOwner&)>       onReport;
    int*                                   reports = nullptr;

    void report(arc::ArcPoint*) {
        ++*reports;
        if (auto act = std::exchange(onReport, nullptr)) act(*this);
    }
    void onDestroy() override {
        point = arc::ArcDestroyUtil::destroy(point);
        arc::ArcBasic::onDestroy();
    }
};

/// A set of both axes, outside a frame, through the point's address, whose x report runs `act` with the row's hold
/// of the owner: the set finishes on the point, the reports reach the owner while it lives and is not destroyed
/// (`reports` of them in all), and the point goes once the set is over when `act` let it go.
void registryOwnedPoint(void (*act)(std::shared_ptr<PointOwner>&), int reports) {
    int  told = 0;
    auto owner = lang::make<PointOwner>();
    owner->reports = &told;
    owner->point =
        lang::make<arc::ArcCallbackPoint>(arc::ArcCallbackPoint::Callback::bind(owner.get(), &PointOwner::report));
    owner->onReport = [&owner, act](PointOwner&) { act(owner); };
    const std::weak_ptr<arc::ArcCallbackPoint> seen = owner->point;
    arc::ArcCallbackPoint*                     raw = owner->point.get();
    raw->set(1, 2);
    EXPECT_EQ(told, reports);
    if (auto point = seen.lock()) {
        EXPECT_EQ(point->get_x() + point->get_y(), 3) << "the point took both values";
    } else {
        EXPECT_TRUE(!owner || !owner->point) << "the point went once the set was over";
    }
}

std::vector<CallOutRow> registryRows() {
    std::vector<CallOutRow> rows;
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcSignalHandler::listener", callee, [callee] { registrySignal(callee); }});
        rows.push_back({"EventDispatcher::Entry::listener", callee, [callee] { registryDispatcher(callee); }});
        rows.push_back({"DisplayObject::dispatchThrough", callee, [callee] { registryDisplayList(callee); }});
    }
    rows.push_back({"ArcCallbackPoint::_setXCallback", Callee::DestroysItsObject, [] {
                        registryPoint(&arc::ArcPoint::set_x, Callee::DestroysItsObject);
                        // The owner's destroy lets its point go in the middle of the point's set.
                        registryOwnedPoint([](std::shared_ptr<PointOwner>& owner) { owner->destroy(); }, 1);
                    }});
    rows.push_back({"ArcCallbackPoint::_setXCallback", Callee::DropsItsObject, [] {
                        registryPoint(&arc::ArcPoint::set_x, Callee::DropsItsObject);
                        // The owner lets itself go, and its point with it, in the middle of the point's set.
                        registryOwnedPoint([](std::shared_ptr<PointOwner>& owner) { owner = nullptr; }, 1);
                    }});
    rows.push_back({"ArcCallbackPoint::_setXCallback", Callee::ObjectDroppedBefore,
                    [] { registryPoint(&arc::ArcPoint::set_x, Callee::ObjectDroppedBefore); }});
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back(
            {"ArcCallbackPoint::_setYCallback", callee, [callee] { registryPoint(&arc::ArcPoint::set_y, callee); }});
    }
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcBaseSignal::dispatch", callee, [callee] { registrySignal(callee); }});
        rows.push_back({"EventDispatcher::invokeListeners", callee, [callee] { registryDispatcher(callee); }});
    }
    for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject}) {
        rows.push_back({"ArcCallbackPoint::_setXYCallback", callee, [callee] { registryPointBoth(callee); }});
    }
    rows.push_back(
        {"ArcSignalHandler::listener", Callee::EndsItsCaller, [] { registrySignal(Callee::EndsItsCaller); }});
    rows.push_back(
        {"EventDispatcher::Entry::listener", Callee::EndsItsCaller, [] { registryDispatcher(Callee::EndsItsCaller); }});
    rows.push_back({"ArcCallbackPoint::_setXCallback", Callee::EndsItsCaller, [] {
                        registryPointDropped([](arc::ArcCallbackPoint& point) { point.set_x(3); }, false);
                        // The owner lets its point go in the middle of the point's set, and lives on to hear the rest.
                        registryOwnedPoint([](std::shared_ptr<PointOwner>& owner) { owner->point = nullptr; }, 3);
                    }});
    rows.push_back({"ArcCallbackPoint::_setYCallback", Callee::EndsItsCaller,
                    [] { registryPointDropped([](arc::ArcCallbackPoint& point) { point.set_y(3); }, false); }});
    rows.push_back({"ArcCallbackPoint::_setXYCallback", Callee::EndsItsCaller,
                    [] { registryPointDropped([](arc::ArcCallbackPoint& point) { point.set(1, 2); }, true); }});
    rows.push_back({"ArcCallbackPoint::_setXYCallback", Callee::ObjectDroppedBefore, [] {
                        RegistryScene scene(Callee::ObjectDroppedBefore);
                        auto          point = lang::make<arc::ArcCallbackPoint>(
                            nullptr, nullptr,
                            arc::ArcCallbackPoint::Callback::bind(scene.ear.get(), &RegistryEar::heardPoint));
                        scene.ear.reset();
                        point->set(1, 2);
                        EXPECT_EQ(scene.journal.calls, 0);
                        EXPECT_EQ(point->get_y(), 2);
                    }});
    rows.push_back({"ArcBaseSignal::dispatch", Callee::EndsItsCaller, [] { registrySignal(Callee::EndsItsCaller); }});
    rows.push_back(
        {"EventDispatcher::invokeListeners", Callee::EndsItsCaller, [] { registryDispatcher(Callee::EndsItsCaller); }});
    rows.push_back(
        {"DisplayObject::dispatchThrough", Callee::EndsItsCaller, [] { registryDisplayList(Callee::EndsItsCaller); }});
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Registries, CallOutTable, testing::ValuesIn(registryRows()), lifetime::rowName);
