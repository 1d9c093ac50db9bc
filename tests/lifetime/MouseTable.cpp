// The mouse kit's sprite callbacks, run by the real loop with the kit's plugin in place.
#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/addons/mouse/MouseKitFixture.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "lifetime/CallOutTable.h"

using arc::ArcExtendedSprite;
using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::CallOutTable;

namespace {

/// The kit's fixture, opened and closed by a row instead of by a test of its own.
class MouseRig : public mousekit::MouseKit {
public:
    void TestBody() override {}
    void open() { SetUp(); }
    void close() { TearDown(); }
    using MouseKit::click;
    using MouseKit::frames;
    using MouseKit::move;
    using MouseKit::plugin;
    using MouseKit::release;
    using MouseKit::sprite;
};

/// Counts its updates: the rest of the step after the sprite's own.
class MouseTicker : public arc::ArcBasic {
public:
    int  steps = 0;
    void update(double) override { ++steps; }
};

enum class MouseMoment { Press, Release, StartDrag, StopDrag };

ArcExtendedSprite::MouseCallback ArcExtendedSprite::*mouseField(MouseMoment moment) {
    switch (moment) {
        case MouseMoment::Press:
            return &ArcExtendedSprite::mousePressedCallback;
        case MouseMoment::Release:
            return &ArcExtendedSprite::mouseReleasedCallback;
        case MouseMoment::StartDrag:
            return &ArcExtendedSprite::mouseStartDragCallback;
        case MouseMoment::StopDrag:
            return &ArcExtendedSprite::mouseStopDragCallback;
    }
    return nullptr;
}

void mouseRow(MouseMoment moment, Callee callee) {
    MouseRig rig;
    rig.open();
    lifetime::Journal                journal;
    bool                             drag = moment == MouseMoment::StartDrag || moment == MouseMoment::StopDrag;
    std::weak_ptr<ArcExtendedSprite> seen;
    {
        auto target = rig.sprite(10, 10);
        target->enableMouseClicks(false);
        if (drag) target->enableMouseDrag();
        seen = target;
        (*target).*mouseField(moment) = lang::Delegate<void(ArcExtendedSprite*, int, int)>::of(
            target.get(), [&journal, &rig, callee](ArcExtendedSprite* self, int, int) {
                ++journal.calls;
                switch (callee) {
                    case Callee::DestroysItsObject:
                        self->destroy();
                        break;
                    case Callee::DropsItsObject:
                        arc::ArcG::get_state()->remove(self->self<arc::ArcBasic>(), true);
                        break;
                    case Callee::EndsItsCaller:
                        arc::ArcG::plugins->remove(rig.plugin);
                        break;
                    case Callee::ObjectDroppedBefore:
                        break;
                }
            });
        if (callee == Callee::ObjectDroppedBefore) arc::ArcG::get_state()->remove(target, true);
    }
    auto ticker = lang::make<MouseTicker>();
    arc::ArcG::get_state()->add(ticker);
    rig.click(15, 15);
    if (drag) {
        rig.move(25, 25);
        rig.frames(1);
    }
    rig.release(25, 25);
    rig.frames(2);
    EXPECT_EQ(journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
    EXPECT_EQ(ticker->steps, drag ? 5 : 4) << "every later member of the state had each of its steps";
    if (callee == Callee::DropsItsObject || callee == Callee::ObjectDroppedBefore) {
        EXPECT_TRUE(seen.expired()) << "freed once nothing held it";
    }
    rig.close();
}

/// A drag and its release, whose handler makes two calls in a row: the stop-drag callback does the callee, and the
/// release callback comes after it. A destroyed sprite gets no second call; a dropped one, and one whose plugin was
/// taken out, finish the handler.
void callRow(Callee callee) {
    MouseRig rig;
    rig.open();
    lifetime::Journal                journal;
    int                              released = 0;
    std::weak_ptr<ArcExtendedSprite> seen;
    {
        auto target = rig.sprite(10, 10);
        target->enableMouseClicks(false);
        target->enableMouseDrag();
        seen = target;
        target->mouseStopDragCallback = lang::Delegate<void(ArcExtendedSprite*, int, int)>::of(
            target.get(), [&journal, &rig, callee](ArcExtendedSprite* self, int, int) {
                ++journal.calls;
                switch (callee) {
                    case Callee::DestroysItsObject:
                        self->destroy();
                        break;
                    case Callee::DropsItsObject:
                        arc::ArcG::get_state()->remove(self->self<arc::ArcBasic>(), true);
                        break;
                    case Callee::EndsItsCaller:
                        arc::ArcG::plugins->remove(rig.plugin);
                        break;
                    case Callee::ObjectDroppedBefore:
                        break;
                }
            });
        target->mouseReleasedCallback = lang::Delegate<void(ArcExtendedSprite*, int, int)>::of(
            target.get(), [&journal, &released](ArcExtendedSprite* self, int, int) {
                if (self->isDestroyed()) ++journal.afterGone;
                ++released;
            });
        if (callee == Callee::ObjectDroppedBefore) arc::ArcG::get_state()->remove(target, true);
    }
    auto ticker = lang::make<MouseTicker>();
    arc::ArcG::get_state()->add(ticker);
    rig.click(15, 15);
    rig.move(25, 25);
    rig.frames(1);
    rig.release(25, 25);
    rig.frames(2);
    const bool called = callee != Callee::ObjectDroppedBefore;
    EXPECT_EQ(journal.calls, called ? 1 : 0);
    EXPECT_EQ(journal.afterGone, 0) << "nothing was called after its sprite was destroyed";
    EXPECT_EQ(released, called && callee != Callee::DestroysItsObject ? 1 : 0) << "the call after it in the handler";
    EXPECT_EQ(ticker->steps, 5) << "every later member of the state had each of its steps";
    if (callee == Callee::DropsItsObject || callee == Callee::ObjectDroppedBefore) {
        EXPECT_TRUE(seen.expired()) << "freed once nothing held it";
    }
    rig.close();
}

std::vector<CallOutRow> mouseRows() {
    const std::pair<const char*, MouseMoment> moments[] = {
        {"ArcExtendedSprite::mousePressedCallback", MouseMoment::Press},
        {"ArcExtendedSprite::mouseReleasedCallback", MouseMoment::Release},
        {"ArcExtendedSprite::mouseStartDragCallback", MouseMoment::StartDrag},
        {"ArcExtendedSprite::mouseStopDragCallback", MouseMoment::StopDrag},
    };
    std::vector<CallOutRow> rows;
    for (const auto& [member, moment] : moments) {
        for (Callee callee :
             {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
            rows.push_back({member, callee, [moment = moment, callee] { mouseRow(moment, callee); }});
        }
    }
    rows.push_back({"ArcExtendedSprite::call", Callee::DropsItsObject,
                    [] { mouseRow(MouseMoment::Release, Callee::DropsItsObject); }});
    for (Callee callee : {Callee::DestroysItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        rows.push_back({"ArcExtendedSprite::call", callee, [callee] { callRow(callee); }});
    }
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Mouse, CallOutTable, testing::ValuesIn(mouseRows()), lifetime::rowName);
