// The call-out table of hand-overs: a call-out that ends one thing and asks for the next in its place, which the
// step must carry out as asked, and no later step undo; a handler that a destroy from inside would run again, which
// must finish once; and a call-out that throws, after which the next call must do its work.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/ArcG.h"
#include "arc/ArcSubState.h"
#include "arc/addons/debug/completion/CompletionList.h"
#include "arc/addons/mouse/MouseKitFixture.h"
#include "arc/addons/transition/TransitionData.h"
#include "arc/addons/transition/TransitionEffect.h"
#include "arc/addons/transition/TransitionFade.h"
#include "arc/addons/transition/TransitionStatus.h"
#include "arc/addons/util/ArcFSM.h"
#include "arc/addons/util/ArcFSMState.h"
#include "arc/math/ArcPoint.h"
#include "arc/system/LoopFixture.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "dais/HeadlessStage.h"
#include "dais/text/EmbeddedFonts.h"
#include "lang/Callback.h"
#include "lang/Class.h"
#include "lang/Error.h"
#include "lifetime/CallOutTable.h"

namespace handovers {

using lifetime::Callee;
using lifetime::CallOutRow;

/// The engine loop on a headless window, for one row.
struct Loop : looptest::LoopFixture {
    Loop() { SetUp(); }
    ~Loop() override { TearDown(); }
    void TestBody() override {}
    using looptest::LoopFixture::frame;
};

/// The object a weak handle names, with no hold on it: a call through it is held only by what the call does itself.
template <class T>
T* raw(const std::weak_ptr<T>& watched) {
    return watched.lock().get();
}

/// Counts its updates: the rest of the step after the member under test.
class Ticker : public arc::ArcBasic {
public:
    int  steps = 0;
    void update(double) override { ++steps; }
};

// ---- substates ---------------------------------------------------------------------------------------------------

/// A substate that counts its steps.
class Counted : public arc::ArcSubState {
public:
    static constexpr const char* CLASS_NAME = "lifetime.handovers.Counted";
    int                          updates = 0;

    void update(double elapsed) override {
        ++updates;
        arc::ArcSubState::update(elapsed);
    }
};

std::vector<CallOutRow> substateRows() {
    return {
        {"ArcSubState::closeCallback", Callee::DropsItsObject,
         [] {
             // The close callback of the open substate opens the next one, which takes its place.
             Loop                   loop;
             auto                   state = std::dynamic_pointer_cast<looptest::JournalState>(arc::ArcG::get_state());
             auto                   first = lang::make<Counted>();
             auto                   next = lang::make<Counted>();
             std::weak_ptr<Counted> closed = first;
             first->closeCallback =
                 lang::Callback<void()>::of(first.get(), [&state, &next] { state->openSubState(next); });
             state->openSubState(first);
             loop.frame(17);
             state->closeSubState();
             first = nullptr;
             loop.frame(17);
             ASSERT_EQ(state->subState, next);
             EXPECT_TRUE(closed.expired()) << "the closed substate was let go";
             loop.frame(17);
             loop.frame(17);
             EXPECT_EQ(state->subState, next) << "the next substate stays open";
             EXPECT_FALSE(next->isDestroyed());
             EXPECT_EQ(next->updates, 3) << "stepped from the step that opened it on";
         }},
    };
}

// ---- transitions -------------------------------------------------------------------------------------------------

/// One leg of a sequence of transitions, to which a finish belongs.
class Leg : public arc::ArcBasic {
public:
    int finishes = 0;
};

/// A bare effect, as a transition's substate holds it, with the run it was started on shown.
class Bare : public arc::TransitionEffect {
public:
    static constexpr const char* CLASS_NAME = "lifetime.handovers.Bare";
    bool                         started() const { return isStarted(); }
    int                          endStatus() const { return get_endStatus(); }

protected:
    friend struct lang::MakeAccess;
    void construct() { arc::TransitionEffect::construct(nullptr); }
};

std::shared_ptr<arc::TransitionData> shortFade() {
    return lang::make<arc::TransitionData>("fade", 0xFFFFFFFF, 0.1, std::make_shared<arc::ArcPoint>());
}

std::vector<CallOutRow> transitionRows() {
    return {
        {"TransitionEffect::finishCallback", Callee::DropsItsObject,
         [] {
             // Outside a frame: the first leg's finish hands the effect over to the second leg, starts it again the
             // other way and lets go of the first leg, as a sequence of transitions moves on.
             auto               effect = lang::make<Bare>();
             auto               first = lang::make<Leg>();
             auto               second = lang::make<Leg>();
             std::weak_ptr<Leg> firstGone = first;
             effect->finishCallback = lang::Callback<void()>::of(first.get(), [&] {
                 Leg* leg = raw(firstGone);
                 effect->finishCallback = lang::Callback<void()>::of(second.get(), [&] { ++second->finishes; });
                 effect->start(arc::TransitionStatus::OUT);
                 first = nullptr;
                 ++leg->finishes;
             });
             effect->start(arc::TransitionStatus::IN);
             effect->onFinish(nullptr);
             EXPECT_TRUE(firstGone.expired()) << "the first leg went once its finish returned";
             EXPECT_TRUE(effect->started()) << "started again";
             EXPECT_EQ(effect->endStatus(), arc::TransitionStatus::EMPTY);
             ASSERT_TRUE(static_cast<bool>(effect->finishCallback)) << "the finish set from inside it stays";
             effect->onFinish(nullptr);  // the end of the second run, as its timer brings it
             EXPECT_EQ(second->finishes, 1);
             EXPECT_FALSE(static_cast<bool>(effect->finishCallback)) << "each finish is called once";
             effect->destroy();
         }},
        {"TransitionEffect::finishCallback", Callee::DestroysItsObject,
         [] {
             // In the loop: a fade covers the screen; its finish, which belongs to the first leg, hands the fade over
             // to the second leg, starts it again to uncover the screen and destroys the first leg.
             Loop loop;
             auto fade = lang::make<arc::TransitionFade>(shortFade());
             auto first = lang::make<Leg>();
             auto second = lang::make<Leg>();
             fade->finishCallback = lang::Callback<void()>::of(first.get(), [&] {
                 ++first->finishes;
                 fade->finishCallback = lang::Callback<void()>::of(second.get(), [&] { ++second->finishes; });
                 fade->start(arc::TransitionStatus::OUT);
                 first->destroy();
             });
             fade->start(arc::TransitionStatus::IN);
             for (int i = 0; i < 60 && second->finishes == 0; ++i) loop.frame(17);
             EXPECT_EQ(first->finishes, 1);
             EXPECT_TRUE(first->isDestroyed());
             EXPECT_EQ(second->finishes, 1) << "the second run finished to the leg set for it";
             EXPECT_EQ(fade->back->get_alpha(), 0) << "and uncovered the screen";
             loop.frame(17);
             loop.frame(17);
             EXPECT_EQ(second->finishes, 1);
             fade->destroy();
         }},
    };
}

// ---- the mouse kit -----------------------------------------------------------------------------------------------

using arc::ArcExtendedSprite;
using arc::ArcMouseControl;

using mousekit::MouseRig;

/// The program takes the mouse kit away: out of the plugin list and destroyed, which ends the press it holds.
void endMouseKit(MouseRig& rig) {
    arc::ArcG::plugins->remove(rig.plugin);
    rig.plugin->destroy();
}

/// A sprite of the rig that counts a click at each release and may be dragged.
std::shared_ptr<ArcExtendedSprite> clickedOnRelease(MouseRig& rig) {
    auto target = rig.sprite(10, 10);
    target->enableMouseClicks(true);
    target->enableMouseDrag();
    return target;
}

/// Presses the sprite of `clickedOnRelease` and drags it.
void pressAndDrag(MouseRig& rig) {
    rig.click(15, 15);
    rig.move(25, 25);
    rig.frames(1);
}

enum class Heard { Release, StopDrag };

/// In the loop, the release or the stop-drag callback (`where`) of a dragged sprite takes the kit away from inside
/// the release handler, whose destroy ends the press the handler is ending: the sprite hears the release once and
/// counts one click, and the state's later members have each of their steps.
void kitEndsInTheRelease(Heard where) {
    MouseRig rig;
    rig.open();
    int  released = 0, stopped = 0;
    auto target = clickedOnRelease(rig);
    target->mouseStopDragCallback =
        ArcExtendedSprite::MouseCallback::of(target.get(), [&](ArcExtendedSprite*, int, int) {
            ++stopped;
            if (where == Heard::StopDrag) endMouseKit(rig);
        });
    target->mouseReleasedCallback =
        ArcExtendedSprite::MouseCallback::of(target.get(), [&](ArcExtendedSprite*, int, int) {
            ++released;
            if (where == Heard::Release) endMouseKit(rig);
        });
    auto ticker = lang::make<Ticker>();
    arc::ArcG::get_state()->add(ticker);
    pressAndDrag(rig);
    ASSERT_TRUE(target->isDragged);
    rig.release(25, 25);
    rig.frames(2);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(released, 1) << "the release was heard once";
    EXPECT_EQ(target->get_clicks(), 1) << "and counted as one click";
    EXPECT_TRUE(rig.plugin->isDestroyed());
    EXPECT_FALSE(target->isPressed);
    EXPECT_EQ(ArcMouseControl::clickTarget(), nullptr);
    EXPECT_FALSE(ArcMouseControl::isDragging);
    EXPECT_EQ(ticker->steps, 5) << "every later member of the state had each of its steps";
}

std::vector<CallOutRow> mouseRows() {
    return {
        {"ArcExtendedSprite::mouseStopDragCallback", Callee::EndsItsCaller,
         [] { kitEndsInTheRelease(Heard::StopDrag); }},
        {"ArcExtendedSprite::mouseReleasedCallback", Callee::EndsItsCaller,
         [] { kitEndsInTheRelease(Heard::Release); }},
        {"ArcExtendedSprite::mouseStopDragCallback", Callee::DropsItsObject,
         [] {
             // Outside a frame the program ends the drag through the kit's clear. The stop-drag callback lets the
             // state drop the sprite and takes the kit away, whose destroy clears again from inside the release
             // handler: the handler finishes once, on the sprite its call holds.
             MouseRig rig;
             rig.open();
             int                              released = 0, stopped = 0, clicksAtRelease = 0;
             std::weak_ptr<ArcExtendedSprite> gone;
             {
                 auto target = clickedOnRelease(rig);
                 target->mouseStopDragCallback =
                     ArcExtendedSprite::MouseCallback::of(target.get(), [&](ArcExtendedSprite* self, int, int) {
                         ++stopped;
                         arc::ArcG::get_state()->remove(self->self<arc::ArcBasic>(), true);
                         endMouseKit(rig);
                     });
                 target->mouseReleasedCallback =
                     ArcExtendedSprite::MouseCallback::of(target.get(), [&](ArcExtendedSprite* self, int, int) {
                         ++released;
                         clicksAtRelease = self->get_clicks();
                     });
                 gone = target;
             }
             pressAndDrag(rig);
             ASSERT_TRUE(raw(gone)->isDragged);
             ArcMouseControl::clear();
             EXPECT_EQ(stopped, 1);
             EXPECT_EQ(released, 1) << "the release was heard once";
             EXPECT_EQ(clicksAtRelease, 1);
             EXPECT_TRUE(gone.expired()) << "the dropped sprite went once the clear returned";
             EXPECT_EQ(ArcMouseControl::clickTarget(), nullptr);
         }},
    };
}

// ---- the completion list -----------------------------------------------------------------------------------------

std::shared_ptr<std::vector<std::string>> candidates() {
    return std::make_shared<std::vector<std::string>>(std::vector<std::string>{"alpha", "beta", "gamma"});
}

std::vector<CallOutRow> completionRows() {
    return {
        {"CompletionList::close", Callee::DropsItsObject,
         [] {
             // Outside a frame, on a stage of its own as the console keeps it: the console's selection listener
             // fails in one close; the next close does its work, down to the console letting go of the list from
             // inside it.
             HeadlessStage stage{64, 64};
             dais::EmbeddedFonts::registerAll();
             auto                               list = lang::make<arc::CompletionList>(3);
             std::weak_ptr<arc::CompletionList> watched = list;
             std::function<void()>              atRefresh;
             int                                closes = 0;
             list->selectionChanged = [&](const std::optional<std::string>&) {
                 if (auto run = std::exchange(atRefresh, nullptr)) run();
             };
             list->closed = [&] { ++closes; };
             list->show(0, candidates());
             list->set_filter(std::string("a"));
             atRefresh = [] { throw lang::Error("the console's listener failed"); };
             EXPECT_THROW(list->close(), lang::Error);
             EXPECT_EQ(closes, 0);
             list->show(0, candidates());
             list->set_filter(std::string("a"));
             atRefresh = [&] { list = nullptr; };
             raw(watched)->close();
             EXPECT_EQ(closes, 1) << "the close after the failed one ran to its end";
             EXPECT_TRUE(watched.expired()) << "the dropped list went once the close returned";
         }},
    };
}

// ---- state machines ----------------------------------------------------------------------------------------------

/// An owner as the game's robots are: it holds its machine. Its states count into it and run, once, what a row gives
/// them.
class Robot : public lang::Object {
public:
    std::shared_ptr<arc::ArcFSM> fsm;
    int                          exits = 0;
    int                          enters = 0;
    std::function<void()>        whenExited;

    bool always(lang::Object*) { return true; }
    void exited() {
        ++exits;
        if (auto run = std::exchange(whenExited, nullptr)) run();
    }
};

Robot& robotOf(lang::Object* owner) {
    return *static_cast<Robot*>(owner);
}

struct Idle : arc::ArcFSMState {
    static constexpr const char* CLASS_NAME = "lifetime.handovers.Idle";
    void                         exit(lang::Object* owner) override { robotOf(owner).exited(); }
};

struct Next : arc::ArcFSMState {
    static constexpr const char* CLASS_NAME = "lifetime.handovers.Next";
    void                         enter(lang::Object* owner, arc::ArcFSM&) override { ++robotOf(owner).enters; }
};

/// A state that hands over as it is entered: its enter changes the machine's state to a Next.
struct Passing : arc::ArcFSMState {
    static constexpr const char* CLASS_NAME = "lifetime.handovers.Passing";
    int                          handedOver = 0;
    void                         enter(lang::Object*, arc::ArcFSM& fsm) override {
        fsm.set_state(lang::make<Next>());
        ++handedOver;
    }
};

using Condition = arc::ArcFSMTransition::Condition;

/// A robot whose machine has a table and no state yet.
std::shared_ptr<Robot> robot() {
    auto made = lang::make<Robot>();
    made->fsm = lang::make<arc::ArcFSM>(made.get());
    return made;
}

std::vector<CallOutRow> machineRows() {
    return {
        {"ArcFSM::update", Callee::DropsItsObject,
         [] {
             // Outside a frame: the change that the table asks for fails in the current state's exit; the next
             // update's change exits again, and that exit makes the owner drop the machine, which finishes the change.
             auto owner = robot();
             owner->fsm->transitions->add<Idle, Next>(Condition::bind(owner.get(), &Robot::always)).start<Idle>();
             owner->fsm->update(0);
             ASSERT_EQ(owner->fsm->stateClass, &lang::Class::of<Idle>());
             owner->whenExited = [] { throw lang::Error("the exit failed"); };
             EXPECT_THROW(owner->fsm->update(0), lang::Error);
             EXPECT_EQ(owner->fsm->stateClass, &lang::Class::of<Idle>()) << "the failed change left the state";
             std::weak_ptr<arc::ArcFSM> machine = owner->fsm;
             owner->whenExited = [&owner] { owner->fsm = nullptr; };
             raw(machine)->update(0);
             EXPECT_EQ(owner->exits, 2) << "the next change exits again";
             EXPECT_EQ(owner->enters, 1) << "and enters the next state";
             EXPECT_TRUE(machine.expired()) << "the dropped machine went once its update returned";
         }},
        {"ArcFSM::set_state", Callee::DropsItsObject,
         [] {
             // Outside a frame: the state being entered hands over to the next at once, and the machine lets go of
             // it; the machine is then in the state handed over to, and its table goes on from there.
             auto owner = robot();
             owner->fsm->transitions->add<Next, Idle>(Condition::bind(owner.get(), &Robot::always));
             lang::Class::of<Passing>();
             auto                   passing = lang::make<Passing>();
             std::weak_ptr<Passing> gone = passing;
             owner->fsm->set_state(std::move(passing));
             EXPECT_TRUE(gone.expired()) << "the state handed over from was let go";
             EXPECT_EQ(owner->enters, 1);
             EXPECT_EQ(owner->fsm->stateClass, &lang::Class::of<Next>()) << "the class of the state handed over to";
             owner->fsm->update(0);
             EXPECT_EQ(owner->fsm->stateClass, &lang::Class::of<Idle>()) << "the table went on from there";
             owner->fsm->destroy();
         }},
    };
}

std::vector<CallOutRow> rows() {
    std::vector<CallOutRow> all;
    for (const auto& part : {substateRows(), transitionRows(), mouseRows(), completionRows(), machineRows()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace handovers

using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Handovers, CallOutTable, testing::ValuesIn(handovers::rows()), lifetime::rowName);
