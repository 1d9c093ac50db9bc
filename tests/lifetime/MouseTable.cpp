// The mouse kit's sprite callbacks, run by the real loop with the kit's plugin in place, and the mouse's replay of a
// release, told to the stage's listeners.
#include <memory>
#include <utility>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/addons/mouse/MouseKitFixture.h"
#include "arc/input/ArcInput.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/input/replay/MouseRecord.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "dais/events/EventDispatcher.h"
#include "lang/Connection.h"
#include "lifetime/CallOutTable.h"

using arc::ArcExtendedSprite;
using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::CallOutTable;

namespace {

using mousekit::MouseRig;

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

/// A replayed press and release of the left button on the engine's mouse, outside any frame: the release is told to
/// the stage's "mouseUp" listeners, the first of which belongs to `ear`, which the row alone holds, and does `act`;
/// the second counts in `journal.others`. `replaced` holds a mouse that the listener replaced and destroyed.
struct Replay {
    MouseRig                       rig;
    lifetime::Journal              journal;
    std::shared_ptr<arc::ArcBasic> ear = lang::make<arc::ArcBasic>();
    std::weak_ptr<arc::ArcBasic>   earGone = ear;
    std::shared_ptr<arc::ArcMouse> replaced;
    int                            earTold = 0;
    lang::Connection               heard;
    lang::Connection               counted;

    explicit Replay(void (*act)(Replay&)) {
        rig.open();
        const auto& stage = rig.window->stage;
        auto        first = [this, act, o = ear.get()](dais::Event&) {
            if (o->isDestroyed()) ++journal.afterGone;
            if (++earTold > 1) return;
            ++journal.calls;
            if (act) act(*this);
        };
        heard = stage->connect("mouseUp", dais::EventListener::of(ear.get(), first));
        counted = stage->connect("mouseUp", dais::EventListener([this](dais::Event&) { ++journal.others; }));
        if (!act) ear = nullptr;
    }
    ~Replay() { rig.close(); }

    /// A press at (50, 60), then its release at (55, 65) with the wheel at 4, through the mouse's address, as a
    /// replay's step would run them: the release may let the mouse go.
    static void replay(arc::ArcMouse& mouse) {
        mouse.playback(*lang::make<arc::MouseRecord>(50, 60, arc::ArcInput::PRESSED, 0));
        mouse.playback(*lang::make<arc::MouseRecord>(55, 65, arc::ArcInput::RELEASED, 4));
    }
    static std::shared_ptr<arc::ArcMouse> newMouse() {
        return lang::make<arc::ArcMouse>(arc::ArcG::game->get_inputContainer());
    }
};

void destroyReplayEar(Replay& r) {
    r.ear->destroy();
}
void dropReplayEar(Replay& r) {
    r.ear = nullptr;
}
/// The engine's own way to change its mouse, which destroys the old one.
void destroyMouse(Replay& r) {
    r.replaced = arc::ArcG::mouse;
    arc::ArcG::set_mouse(Replay::newMouse());
}
/// Puts a new mouse in the old one's place, without destroy: nothing holds the old one any more.
void dropMouse(Replay&) {
    auto fresh = Replay::newMouse();
    arc::ArcG::inputs->replace(arc::ArcG::mouse, fresh);
    arc::ArcG::mouse = fresh;
}

/// One replay whose first listener does `act` (or, without one, belongs to an object dropped before). A destroyed
/// mouse takes nothing of the release; any other takes it all, a dropped one going after the replay; the next
/// release reaches no listener whose object has gone.
void runReplay(void (*act)(Replay&)) {
    Replay                             r(act);
    const std::weak_ptr<arc::ArcMouse> mouseGone = arc::ArcG::mouse;
    Replay::replay(*arc::ArcG::mouse);
    EXPECT_EQ(r.journal.calls, act ? 1 : 0);
    EXPECT_EQ(r.journal.afterGone, 0) << "no listener was called after its object had gone";
    EXPECT_EQ(r.journal.others, 1) << "the next listener is told of the release";
    if (!r.ear) {
        EXPECT_TRUE(r.earGone.expired()) << "a listener's object let go is freed once the call is over";
    }
    const bool swapped = arc::ArcG::mouse != mouseGone.lock();
    if (r.replaced) {
        EXPECT_TRUE(r.replaced->isDestroyed());
        EXPECT_EQ(r.replaced->wheel, 0) << "nothing of the release reaches a destroyed mouse";
        EXPECT_EQ(r.replaced->screenX, 50);
    } else if (swapped) {
        EXPECT_TRUE(mouseGone.expired()) << "the dropped mouse finished its replay and went after it";
    } else {
        EXPECT_EQ(arc::ArcG::mouse->wheel, 4) << "the replay went on after the listeners";
        EXPECT_EQ(arc::ArcG::mouse->screenX, 55);
        EXPECT_FALSE(arc::ArcG::mouse->get_pressed());
    }
    const int told = r.earTold;
    Replay::replay(*arc::ArcG::mouse);
    EXPECT_EQ(r.journal.others, 2);
    EXPECT_EQ(r.earTold, r.ear && !r.ear->isDestroyed() ? told + 1 : told)
        << "a listener whose object has gone is told no more";
}

std::vector<CallOutRow> replayRows() {
    const std::pair<Callee, std::vector<void (*)(Replay&)>> cases[] = {
        {Callee::DestroysItsObject, {destroyReplayEar}},
        {Callee::DropsItsObject, {dropReplayEar}},
        {Callee::EndsItsCaller, {destroyMouse, dropMouse}},
        {Callee::ObjectDroppedBefore, {nullptr}},
    };
    std::vector<CallOutRow> rows;
    for (const auto& [callee, acts] : cases) {
        rows.push_back({"ArcMouse::playback", callee, [acts = acts] {
                            for (auto act : acts) runReplay(act);
                        }});
    }
    return rows;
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
    for (const auto& row : replayRows()) rows.push_back(row);
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Mouse, CallOutTable, testing::ValuesIn(mouseRows()), lifetime::rowName);
