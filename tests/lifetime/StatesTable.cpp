// The call-out rows of the state machines, the states and substates, the transitions, the input actions, the
// debugger's button and completion list, and the game's menus and screens.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/ArcState.h"
#include "arc/ArcSubState.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/completion/CompletionList.h"
#include "arc/addons/transition/ArcTransitionableState.h"
#include "arc/addons/transition/Transition.h"
#include "arc/addons/transition/TransitionData.h"
#include "arc/addons/transition/TransitionEffect.h"
#include "arc/addons/transition/TransitionStatus.h"
#include "arc/addons/transition/TransitionTestAccess.h"
#include "arc/addons/util/ArcFSM.h"
#include "arc/addons/util/ArcFSMStack.h"
#include "arc/input/IArcInput.h"
#include "arc/input/actions/ArcActionAnalog.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionManager.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/actions/ArcInputDevice.h"
#include "arc/input/actions/ArcInputDeviceID.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/math/ArcPoint.h"
#include "arc/system/LoopFixture.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "dais/HeadlessStage.h"
#include "dais/events/Event.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/events/TextEvent.h"
#include "dais/text/EmbeddedFonts.h"
#include "game/GameLoopFixture.h"
#include "game/PresentationFixture.h"
#include "game/Reg.h"
#include "game/ScoreState.h"
#include "game/ScoreStateTestAccess.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/gui/MenuBox.h"
#include "game/helpers/gui/MenuItem.h"
#include "game/substates/SummarySubState.h"
#include "lang/Callback.h"
#include "lang/Class.h"
#include "lang/Dynamic.h"
#include "lifetime/CallOutTable.h"

namespace statestable {

using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::Journal;

/// Read by a callback after the call that may have freed it, so a freed capture shows.
const char* const statesLongText = "a text too long to be kept inside the string itself";

/// Runs a row's hook once, if it has one.
void statesRunOnce(std::function<void()>& hook) {
    if (auto run = std::exchange(hook, nullptr)) run();
}

/// What a row's callback calls into: it counts the start and the end of each call and runs, once, what the row
/// gives it in between; the end is a write into the callee, which must still be there.
struct statesCallee {
    Journal               journal;
    std::function<void()> whenCalled;

    void called() {
        ++journal.calls;
        statesRunOnce(whenCalled);
        ++journal.calls;
    }
};

/// The object a weak handle names, with no hold on it: a call through it is held only by what the call does itself.
template <class T>
T* statesRaw(const std::weak_ptr<T>& watched) {
    return watched.lock().get();
}

/// The engine loop on a headless window, set up for the life of this object as the test runner would around a test.
struct statesLoop : looptest::LoopFixture {
    statesLoop() { SetUp(); }
    ~statesLoop() override { TearDown(); }
    void TestBody() override {}
    using looptest::LoopFixture::count;
    using looptest::LoopFixture::frame;
    using looptest::LoopFixture::game;
};

/// The engine loop with the game's statics and its action manager, as the game's start leaves them.
struct statesGameLoop : gametest::GameLoopFixture {
    statesGameLoop() {
        SetUp();
        game::helpers::ControlBox::setupManager();
    }
    ~statesGameLoop() override { TearDown(); }
    void TestBody() override {}
    using looptest::LoopFixture::count;
    using looptest::LoopFixture::frame;
    /// The keys go down, or up, as the window reports them.
    void keys(const std::vector<int>& codes, bool down) {
        for (int code : codes) {
            dais::KeyboardEvent event(down ? dais::KeyboardEvent::KEY_DOWN : dais::KeyboardEvent::KEY_UP, true, false,
                                      0, code);
            window->stage->dispatchEvent(event);
        }
    }
    /// Text typed into the window.
    void type(const std::string& text) {
        dais::TextEvent typed(dais::TextEvent::TEXT_INPUT, true, false, text);
        window->stage->dispatchEvent(typed);
    }
};

/// The game's statics, sound bank, fonts and tweens, as its screens are built on them.
struct statesPresentation : gametest::PresentationFixture {
    statesPresentation() { SetUp(); }
    ~statesPresentation() override { TearDown(); }
    void TestBody() override {}
};

// ---- state machines ----------------------------------------------------------------------------------------------

/// An owner as the game's robots are: it holds its machine and destroys it with itself. Its conditions and its
/// states' hooks count into its journal and run what a row gives them.
class statesOwner : public lang::Object, public arc::IArcDestroyable {
public:
    std::shared_ptr<arc::ArcFSM> fsm;
    Journal                      journal;
    int                          exits = 0;
    int                          enters = 0;
    bool                         ended = false;
    /// Each runs once, at the next call of its hook.
    std::function<void()> whenAsked, whenUpdated, whenExited;
    /// Every exit destroys this machine (up to a bound, so that an endless destroy and exit shows as a count).
    std::weak_ptr<arc::ArcFSM> destroyedOnEveryExit;

    /// The condition under test.
    bool ask(lang::Object*) {
        ++journal.calls;
        if (ended) ++journal.afterGone;
        statesRunOnce(whenAsked);
        return false;
    }
    /// A condition after it in the table: not to be asked once the first has ended the machine.
    bool askLater(lang::Object*) {
        ++journal.afterGone;
        return false;
    }
    void updated() {
        if (ended) ++journal.afterGone;
        statesRunOnce(whenUpdated);
    }
    void exited() {
        ++exits;
        statesRunOnce(whenExited);
        if (auto machine = destroyedOnEveryExit.lock(); machine && exits < 20) machine->destroy();
    }

protected:
    void onDestroy() override {
        ended = true;
        if (fsm) fsm->destroy();
        fsm = nullptr;
    }
};

statesOwner& statesOwnerOf(lang::Object* owner) {
    return *static_cast<statesOwner*>(owner);
}

struct statesIdle : arc::ArcFSMState {
    static constexpr const char* CLASS_NAME = "lifetime.states.Idle";
    void                         enter(lang::Object* owner, arc::ArcFSM&) override { ++statesOwnerOf(owner).enters; }
    void update(double, lang::Object* owner, arc::ArcFSM&) override { statesOwnerOf(owner).updated(); }
    void exit(lang::Object* owner) override { statesOwnerOf(owner).exited(); }
};

struct statesNext : arc::ArcFSMState {
    static constexpr const char* CLASS_NAME = "lifetime.states.Next";
    void                         enter(lang::Object* owner, arc::ArcFSM&) override { ++statesOwnerOf(owner).enters; }
    void                         exit(lang::Object* owner) override { statesOwnerOf(owner).exited(); }
};

using statesCondition = arc::ArcFSMTransition::Condition;

/// An owner with its machine in the Idle state, whose table asks `ask` and then `askLater`, both toward Next.
std::shared_ptr<statesOwner> statesRobot() {
    auto owner = lang::make<statesOwner>();
    owner->fsm = lang::make<arc::ArcFSM>(owner.get());
    owner->fsm->transitions->add<statesIdle, statesNext>(statesCondition::bind(owner.get(), &statesOwner::ask))
        .add<statesIdle, statesNext>(statesCondition::bind(owner.get(), &statesOwner::askLater))
        .start<statesIdle>();
    owner->fsm->update(0);
    return owner;
}

/// A stack running `first`'s machine and then `second`'s, as one pass of a game would.
std::shared_ptr<arc::ArcFSMStack> statesStackOf(const std::shared_ptr<statesOwner>& first,
                                                const std::shared_ptr<statesOwner>& second) {
    auto stack = lang::make<arc::ArcFSMStack>();
    // Named apart: a machine taken out of a stack locks its name for the rest of the pass.
    first->fsm->name = "first";
    second->fsm->name = "second";
    stack->push(first->fsm);
    stack->push(second->fsm);
    return stack;
}

/// The current state's exit, which `leave` sets off, makes the owner drop the machine: the machine finishes what
/// `leave` does (`enters`: what its owner has entered by then) and is let go once `leave` returns; the exit ran once.
void statesExitDropsTheMachine(const std::function<void(arc::ArcFSM&)>& leave, int enters) {
    auto                       owner = statesRobot();
    std::weak_ptr<arc::ArcFSM> machine = owner->fsm;
    owner->whenExited = [&] { owner->fsm = nullptr; };
    leave(*statesRaw(machine));
    EXPECT_TRUE(machine.expired());
    EXPECT_EQ(owner->exits, 1);
    EXPECT_EQ(owner->enters, enters);
}

/// A machine of a two-machine stack ends the stack, destroyed or dropped, from inside its state's update or its
/// condition (`hook`): a destroyed stack runs no further machine, a dropped one finishes its pass.
void statesEndTheStack(std::function<void()> statesOwner::*hook) {
    for (bool destroyed : {false, true}) {
        auto                            owner = statesRobot(), other = statesRobot();
        auto                            stack = statesStackOf(owner, other);
        std::weak_ptr<arc::ArcFSMStack> watched = stack;
        (*owner).*hook = [&] {
            if (destroyed) stack->destroy();
            stack = nullptr;
        };
        statesRaw(watched)->update(0);
        EXPECT_TRUE(watched.expired()) << destroyed;
        // A dropped stack's machine finishes its own update (its owner holds it); a destroyed one's ends.
        if (destroyed) {
            EXPECT_EQ(owner->journal.afterGone, 0) << "no condition asked of a destroyed machine";
        }
        EXPECT_EQ(other->journal.calls, destroyed ? 0 : 1)
            << "the pass ends with a destroyed stack only, destroyed " << destroyed;
        owner->destroy();
        other->destroy();
    }
}

std::vector<CallOutRow> machineRows() {
    return {
        {"ArcFSMTransition::condition", Callee::DestroysItsObject,
         [] {
             // The condition's object is the owner: destroying it destroys the machine asking.
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             owner->whenAsked = [&] { owner->destroy(); };
             stack->update(0);
             EXPECT_EQ(owner->journal.calls, 1);
             EXPECT_EQ(owner->journal.afterGone, 0) << "no further condition asked";
             EXPECT_EQ(owner->enters, 1) << "the destroyed machine entered nothing";
             EXPECT_EQ(other->journal.calls, 1) << "the next machine of the pass ran";
             stack->destroy();
         }},
        {"ArcFSMTransition::condition", Callee::DropsItsObject,
         [] {
             auto                         owner = statesRobot(), other = statesRobot();
             auto                         stack = statesStackOf(owner, other);
             std::weak_ptr<statesOwner>   watched = owner;
             std::shared_ptr<statesOwner> holder = std::move(owner);
             holder->whenAsked = [&] { holder.reset(); };
             stack->update(0);
             EXPECT_TRUE(watched.expired()) << "let go once the poll was over";
             EXPECT_EQ(other->journal.calls, 1);
             stack->update(0);  // the machine stays on the stack, its owner gone: nothing reaches it
             EXPECT_EQ(other->journal.calls, 2);
             stack->destroy();
         }},
        {"ArcFSMTransition::condition", Callee::EndsItsCaller,
         [] {
             for (bool dropped : {false, true}) {
                 auto                       owner = statesRobot(), other = statesRobot();
                 auto                       stack = statesStackOf(owner, other);
                 std::weak_ptr<arc::ArcFSM> machine = owner->fsm;
                 owner->whenAsked = [&] {
                     if (dropped) {
                         stack->remove(owner->fsm);  // the stack lets go of it (and destroys it)
                         owner->fsm = nullptr;
                     } else {
                         owner->fsm->destroy();
                     }
                 };
                 stack->update(0);
                 EXPECT_EQ(owner->journal.calls, 1) << dropped;
                 EXPECT_EQ(owner->journal.afterGone, 0) << "no further condition asked, dropped " << dropped;
                 EXPECT_EQ(owner->enters, 1) << "the ended machine entered nothing, dropped " << dropped;
                 EXPECT_EQ(other->journal.calls, 1) << dropped;
                 stack->update(0);
                 EXPECT_EQ(machine.expired(), dropped) << "a destroyed machine stays its owner's";
                 EXPECT_EQ(owner->journal.calls, 1) << "and asks nothing more, dropped " << dropped;
                 EXPECT_EQ(other->journal.calls, 2) << dropped;
                 stack->destroy();
             }
         }},
        {"ArcFSMTransition::condition", Callee::ObjectDroppedBefore,
         [] {
             // A condition bound to another object than the owner (a level, a timer) that has gone.
             auto owner = statesRobot();
             auto judge = lang::make<statesOwner>();
             owner->fsm->transitions->addGlobal<statesNext>(statesCondition::bind(judge.get(), &statesOwner::ask));
             judge = nullptr;
             owner->fsm->update(0);
             EXPECT_EQ(owner->journal.calls, 1) << "the owner's own condition was asked";
             EXPECT_EQ(owner->journal.afterGone, 1) << "and the one after it";
             EXPECT_EQ(owner->enters, 1) << "the gone judge answers no";
             owner->destroy();
         }},
        {"ArcFSMTransitionTable::poll", Callee::DropsItsObject,
         [] {
             auto                                      owner = statesRobot();
             std::weak_ptr<arc::ArcFSMTransitionTable> table = owner->fsm->transitions;
             owner->whenAsked = [&] { owner->fsm->transitions = nullptr; };
             owner->fsm->update(0);
             EXPECT_EQ(owner->journal.afterGone, 1) << "the table the machine let go of finishes its poll";
             EXPECT_TRUE(table.expired()) << "and goes once the poll is over";
             EXPECT_EQ(owner->enters, 1);
             owner->destroy();
         }},
        {"ArcFSMTransitionTable::poll", Callee::EndsItsCaller,
         [] {
             // The machine is dropped by its only holder, not destroyed.
             auto                       owner = statesRobot();
             std::weak_ptr<arc::ArcFSM> machine = owner->fsm;
             owner->whenAsked = [&] { owner->fsm = nullptr; };
             auto fsm = machine.lock();
             owner->fsm = fsm;
             fsm = nullptr;
             statesRaw(machine)->update(0);
             EXPECT_TRUE(machine.expired());
             EXPECT_EQ(owner->journal.calls, 1);
             EXPECT_EQ(owner->journal.afterGone, 1) << "the dropped machine finishes its poll";
             EXPECT_EQ(owner->enters, 1);
         }},
        {"ArcFSM::update", Callee::DestroysItsObject,
         [] {
             auto owner = statesRobot();
             owner->whenUpdated = [&] { owner->fsm->destroy(); };
             auto fsm = owner->fsm;
             fsm->update(0);
             EXPECT_EQ(owner->journal.calls, 0) << "no condition asked of a destroyed machine";
             EXPECT_EQ(fsm->get_state(), nullptr);
             fsm->update(0);
             EXPECT_EQ(owner->journal.calls, 0);
         }},
        {"ArcFSM::update", Callee::DropsItsObject,
         [] {
             auto                       owner = statesRobot();
             std::weak_ptr<arc::ArcFSM> machine = owner->fsm;
             owner->whenUpdated = [&] { owner->fsm = nullptr; };
             statesRaw(machine)->update(0);
             EXPECT_TRUE(machine.expired()) << "let go once its update was over";
             EXPECT_EQ(owner->journal.calls, 1) << "the dropped machine asks its conditions in the update it finishes";
             EXPECT_EQ(owner->enters, 1);
         }},
        {"ArcFSM::update", Callee::EndsItsCaller, [] { statesEndTheStack(&statesOwner::whenUpdated); }},
        {"ArcFSM::update", Callee::ObjectDroppedBefore,
         [] {
             auto owner = statesRobot();
             auto fsm = owner->fsm;
             owner = nullptr;  // dropped without destroy: the machine outlives it
             fsm->update(0.5);
             fsm->update(0.5);
             EXPECT_EQ(fsm->get_owner(), nullptr);
             EXPECT_EQ(fsm->age, 0) << "no state runs for a gone owner";
             fsm->destroy();
         }},
        {"ArcFSM::set_state", Callee::DestroysItsObject,
         [] {
             // The old state's exit destroys the machine, every time it runs: it runs once, and no new state enters.
             auto owner = statesRobot();
             auto fsm = owner->fsm;
             owner->destroyedOnEveryExit = fsm;
             fsm->set_state(lang::make<statesNext>());
             EXPECT_EQ(owner->exits, 1) << "the exit ran once";
             EXPECT_EQ(owner->enters, 1) << "the destroyed machine entered nothing new";
             EXPECT_EQ(fsm->get_state(), nullptr);
             EXPECT_EQ(fsm->stateClass, nullptr);
         }},
        {"ArcFSM::set_state", Callee::DropsItsObject,
         [] {
             // A drop ends no step: the dropped machine enters its new state before it goes.
             statesExitDropsTheMachine([](arc::ArcFSM& fsm) { fsm.set_state(lang::make<statesNext>()); }, 2);
         }},
        {"ArcFSM::set_state", Callee::EndsItsCaller,
         [] {
             // Through the machine's own update, as the table switches: the exit destroys the machine.
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             owner->fsm->transitions->addGlobal<statesNext>(statesCondition([](lang::Object*) { return true; }));
             owner->destroyedOnEveryExit = owner->fsm;
             stack->update(0);
             EXPECT_EQ(owner->exits, 1) << "no endless destroy and exit";
             EXPECT_EQ(owner->enters, 1);
             EXPECT_EQ(other->journal.calls, 1) << "the rest of the pass ran";
             stack->destroy();
         }},
        {"ArcFSM::set_owner", Callee::DestroysItsObject,
         [] {
             auto owner = statesRobot();
             auto next = lang::make<statesOwner>();
             auto fsm = owner->fsm;
             owner->whenExited = [&] { fsm->destroy(); };
             fsm->set_owner(next.get());
             EXPECT_EQ(owner->exits, 1);
             EXPECT_EQ(next->enters, 0) << "the destroyed machine entered nothing on the new owner";
             EXPECT_EQ(fsm->get_owner(), nullptr);
         }},
        {"ArcFSM::set_owner", Callee::DropsItsObject,
         [] {
             auto next = lang::make<statesOwner>();
             statesExitDropsTheMachine([&](arc::ArcFSM& fsm) { fsm.set_owner(next.get()); }, 1);
             EXPECT_EQ(next->enters, 1) << "the dropped machine entered its state on the new owner before it went";
         }},
        {"ArcFSM::set_owner", Callee::ObjectDroppedBefore,
         [] {
             auto owner = statesRobot();
             auto fsm = owner->fsm;
             owner = nullptr;
             auto next = lang::make<statesOwner>();
             fsm->set_owner(next.get());  // no exit reaches the gone owner
             EXPECT_EQ(next->enters, 1);
             fsm->destroy();
             EXPECT_EQ(next->exits, 1);
         }},
        {"ArcFSM::onDestroy", Callee::DestroysItsObject,
         [] {
             auto owner = statesRobot();
             auto fsm = owner->fsm;
             owner->destroyedOnEveryExit = fsm;
             fsm->destroy();
             EXPECT_EQ(owner->exits, 1) << "a destroy from inside the exit exits nothing again";
             EXPECT_EQ(fsm->get_state(), nullptr);
         }},
        {"ArcFSM::onDestroy", Callee::DropsItsObject,
         [] { statesExitDropsTheMachine([](arc::ArcFSM& fsm) { fsm.destroy(); }, 1); }},
        {"ArcFSM::onDestroy", Callee::ObjectDroppedBefore,
         [] {
             auto owner = statesRobot();
             auto fsm = owner->fsm;
             owner = nullptr;
             fsm->destroy();  // no exit reaches the gone owner
             EXPECT_EQ(fsm->get_state(), nullptr);
         }},
        {"ArcFSMStack::update", Callee::DestroysItsObject,
         [] {
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             owner->whenUpdated = [&] { owner->fsm->destroy(); };
             stack->update(0);
             EXPECT_EQ(owner->journal.calls, 0);
             EXPECT_EQ(other->journal.calls, 1) << "the next machine got its turn";
             stack->destroy();
         }},
        {"ArcFSMStack::update", Callee::DropsItsObject,
         [] {
             auto                       owner = statesRobot(), other = statesRobot();
             auto                       stack = statesStackOf(owner, other);
             std::weak_ptr<arc::ArcFSM> machine = owner->fsm;
             owner->whenUpdated = [&] {
                 stack->remove(owner->fsm);
                 owner->fsm = nullptr;
             };
             stack->update(0);
             EXPECT_EQ(other->journal.calls, 1);
             stack->update(0);
             EXPECT_TRUE(machine.expired()) << "out of the stack at its next pass";
             EXPECT_EQ(other->journal.calls, 2);
             stack->destroy();
         }},
        {"ArcFSMStack::update", Callee::EndsItsCaller, [] { statesEndTheStack(&statesOwner::whenAsked); }},
        {"ArcFSMStack::update", Callee::ObjectDroppedBefore,
         [] {
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             owner = nullptr;  // its machine stays on the stack
             stack->update(0);
             stack->update(0);
             EXPECT_EQ(other->journal.calls, 2);
             stack->destroy();
         }},
        {"ArcFSMStack::removeByName", Callee::EndsItsCaller,
         [] {
             auto                            owner = statesRobot(), other = statesRobot();
             auto                            stack = statesStackOf(owner, other);
             std::weak_ptr<arc::ArcFSMStack> watched = stack;
             owner->fsm->name = other->fsm->name = "robots";
             stack->update(0);
             owner->whenExited = [&] { stack = nullptr; };
             statesRaw(watched)->removeByName("robots");
             EXPECT_TRUE(watched.expired());
             EXPECT_EQ(owner->exits, 1);
             EXPECT_EQ(other->exits, 1) << "the dropped stack finishes the removal: the other machine of the name goes";
             other->destroy();
         }},
        {"ArcFSMStack::onDestroy", Callee::DestroysItsObject,
         [] {
             // The first machine's exit destroys that machine again, every time it runs.
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             stack->update(0);
             owner->destroyedOnEveryExit = owner->fsm;
             stack->destroy();
             EXPECT_EQ(owner->exits, 1) << "no endless destroy and exit";
             EXPECT_EQ(other->exits, 1) << "the next machine of the stack was destroyed";
         }},
        {"ArcFSMStack::onDestroy", Callee::EndsItsCaller,
         [] {
             // The first machine's exit destroys the stack that is destroying it.
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             stack->update(0);
             owner->whenExited = [&] { stack->destroy(); };
             stack->destroy();
             EXPECT_EQ(owner->exits, 1);
             EXPECT_EQ(other->exits, 1) << "the destroy runs once and reaches every machine";
         }},
        {"ArcFSMStack::onDestroy", Callee::ObjectDroppedBefore,
         [] {
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             stack->update(0);
             owner = nullptr;  // its machine stays on the stack
             stack->destroy();
             EXPECT_EQ(other->exits, 1);
         }},
        {"ArcFSMStack::removeByName", Callee::DestroysItsObject,
         [] {
             // The removed machine's exit destroys it again: the other machine of the name is removed too.
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             owner->fsm->name = other->fsm->name = "robots";
             stack->update(0);
             owner->destroyedOnEveryExit = owner->fsm;
             stack->removeByName("robots");
             EXPECT_EQ(owner->exits, 1);
             EXPECT_EQ(other->exits, 1);
             stack->destroy();
         }},
        {"ArcFSMStack::removeByName", Callee::DropsItsObject,
         [] {
             // The removed machine's exit makes its owner drop it: it goes once the removal is over.
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             owner->fsm->name = other->fsm->name = "robots";
             stack->update(0);
             std::weak_ptr<arc::ArcFSM> machine = owner->fsm;
             owner->whenExited = [&] { owner->fsm = nullptr; };
             stack->removeByName("robots");
             EXPECT_EQ(other->exits, 1) << "the other machine of the name was removed";
             stack->update(0);
             EXPECT_TRUE(machine.expired()) << "out of the stack at its next pass";
             stack->destroy();
         }},
        {"ArcFSMStack::removeByName", Callee::ObjectDroppedBefore,
         [] {
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             owner->fsm->name = other->fsm->name = "robots";
             stack->update(0);
             owner = nullptr;  // no exit reaches it
             stack->removeByName("robots");
             EXPECT_EQ(other->exits, 1);
             stack->destroy();
         }},
        {"ArcFSM::onDestroy", Callee::EndsItsCaller,
         [] {
             // The stack destroys a machine it removes; the machine's exit destroys the stack.
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             stack->update(0);
             owner->whenExited = [&] { stack->destroy(); };
             stack->remove(owner->fsm);
             EXPECT_EQ(owner->exits, 1);
             EXPECT_EQ(other->exits, 1) << "the destroyed stack destroyed its other machine";
         }},
        {"ArcFSM::set_owner", Callee::EndsItsCaller,
         [] {
             // The old owner's exit destroys the stack, which destroys the machine being handed over.
             auto owner = statesRobot(), other = statesRobot();
             auto stack = statesStackOf(owner, other);
             auto next = lang::make<statesOwner>();
             stack->update(0);
             owner->whenExited = [&] { stack->destroy(); };
             owner->fsm->set_owner(next.get());
             EXPECT_EQ(owner->exits, 1);
             EXPECT_EQ(next->enters, 0) << "the destroyed machine entered nothing on the new owner";
             EXPECT_EQ(other->exits, 1);
         }},
        {"ArcFSM::set_state", Callee::ObjectDroppedBefore,
         [] {
             auto owner = statesRobot();
             auto fsm = owner->fsm;
             owner = nullptr;
             fsm->set_state(lang::make<statesNext>());  // no exit or enter reaches the gone owner
             EXPECT_EQ(fsm->stateClass, &lang::Class::of<statesNext>());
             fsm->destroy();
         }},
        {"ArcFSMTransitionTable::poll", Callee::ObjectDroppedBefore,
         [] {
             // A condition bound to an object that has gone answers no; the conditions after it are asked.
             auto owner = statesRobot();
             auto judge = lang::make<statesOwner>();
             int  lastAsked = 0;
             owner->fsm->transitions->addGlobal<statesNext>(statesCondition::bind(judge.get(), &statesOwner::ask));
             owner->fsm->transitions->addGlobal<statesNext>(statesCondition(lang::detached([&](lang::Object*) {
                 ++lastAsked;
                 return false;
             })));
             judge = nullptr;
             owner->fsm->update(0);
             EXPECT_EQ(lastAsked, 1) << "the condition after the gone one was asked";
             EXPECT_EQ(owner->enters, 1);
             owner->destroy();
         }},
        {"ArcFSMStack::onDestroy", Callee::DropsItsObject,
         [] {
             auto                            owner = statesRobot(), other = statesRobot();
             auto                            stack = statesStackOf(owner, other);
             std::weak_ptr<arc::ArcFSMStack> watched = stack;
             stack->update(0);
             owner->whenExited = [&] { stack = nullptr; };
             statesRaw(watched)->destroy();
             EXPECT_TRUE(watched.expired());
             EXPECT_EQ(owner->exits, 1);
             EXPECT_EQ(other->exits, 1) << "every machine of the stack was destroyed";
         }},
    };
}

// ---- states and substates ----------------------------------------------------------------------------------------

/// A substate whose open and close callbacks are methods of its own (as the pause and remap screens have) that
/// run what a row gives them.
class statesSub : public arc::ArcSubState {
public:
    static constexpr const char* CLASS_NAME = "lifetime.states.Sub";
    Journal                      journal;
    std::function<void()>        whenOpened, whenClosed, whenCreated;

    void opened() { hooked(whenOpened); }
    void closed() { hooked(whenClosed); }
    void create() override { statesRunOnce(whenCreated); }
    void update(double elapsed) override {
        ++journal.others;
        arc::ArcSubState::update(elapsed);
    }

private:
    void hooked(std::function<void()>& hook) {
        ++journal.calls;
        statesRunOnce(hook);
        ++journal.calls;  // still here for the rest of its call
    }

protected:
    friend struct lang::MakeAccess;
    void construct() {
        arc::ArcSubState::construct(0);
        openCallback = lang::Delegate<void()>::bind(this, &statesSub::opened);
        closeCallback = lang::Delegate<void()>::bind(this, &statesSub::closed);
    }
};

/// The state the game runs, taken from the game: the test's handle is then its only other holder.
struct statesScreen {
    std::shared_ptr<looptest::JournalState> state;
    std::weak_ptr<looptest::JournalState>   watched;
};

statesScreen statesCurrent() {
    auto state = std::dynamic_pointer_cast<looptest::JournalState>(arc::ArcG::get_state());
    return {state, state};
}

/// The rows of the open callback (`closing` false) or of the close callback. The callback under test runs in the
/// step after `reach`: once the substate is open and, for the close callback, asked to close.
std::vector<CallOutRow> statesSubCallbackRows(bool closing) {
    const std::string member = closing ? "ArcSubState::closeCallback" : "ArcSubState::openCallback";
    auto              arm = [closing](statesSub& sub, std::function<void()> hook) {
        (closing ? sub.whenClosed : sub.whenOpened) = std::move(hook);
    };
    // Opens the substate; for the close callback also runs that step, then asks for the close (`next` opening in
    // the substate's place when given).
    auto reach = [closing](arc::ArcState& parent, const std::shared_ptr<arc::ArcSubState>& sub,
                           const std::function<void()>& step, const std::shared_ptr<arc::ArcSubState>& next) {
        parent.openSubState(sub);
        if (!closing) return;
        step();
        if (next) {
            parent.openSubState(next);
        } else {
            parent.closeSubState();
        }
    };
    // Each callback of a statesSub counts two: its start and its end.
    const int calls = closing ? 4 : 2;
    return {
        {member, Callee::DestroysItsObject,
         [=] {
             statesLoop loop;
             auto       screen = statesCurrent();
             auto       sub = lang::make<statesSub>();
             arm(*sub, [&] { sub->destroy(); });
             reach(
                 *screen.state, sub, [&] { loop.frame(17); }, nullptr);
             loop.frame(17);
             EXPECT_EQ(sub->journal.calls, calls) << "the callback ran to its end";
             loop.frame(17);
             EXPECT_EQ(sub->journal.others, closing ? 1 : 0) << "a destroyed substate is not updated";
             EXPECT_EQ(screen.state->draws, closing ? 3 : 2) << "the state went on";
         }},
        {member, Callee::DropsItsObject,
         [=] {
             statesLoop               loop;
             auto                     screen = statesCurrent();
             auto                     sub = lang::make<statesSub>();
             std::weak_ptr<statesSub> watched = sub;
             arm(*sub, [&] { screen.state->subState = nullptr; });
             reach(
                 *screen.state, sub, [&] { loop.frame(17); }, nullptr);
             sub = nullptr;
             loop.frame(17);
             EXPECT_TRUE(watched.expired());
             loop.frame(17);
             EXPECT_EQ(screen.state->updates, 2) << "updated again once the substate had gone";
         }},
        {member, Callee::EndsItsCaller,
         [=] {
             // A state its owner updates by hand: the callback destroys it or drops it.
             for (bool destroyed : {false, true}) {
                 statesLoop                   loop;
                 auto                         state = lang::make<arc::ArcState>();
                 std::weak_ptr<arc::ArcState> watched = state;
                 auto                         sub = lang::make<statesSub>();
                 auto                         next = lang::make<statesSub>();
                 arm(*sub, [&] {
                     if (destroyed) state->destroy();
                     state = nullptr;
                 });
                 reach(
                     *state, sub, [&] { state->tryUpdate(0); }, next);
                 statesRaw(watched)->tryUpdate(0);
                 EXPECT_TRUE(watched.expired()) << destroyed;
                 EXPECT_EQ(sub->journal.calls, calls) << "the callback ran to its end, destroyed " << destroyed;
                 // A destroyed state's step ends at once; a dropped one finishes it: it updates the substate just
                 // opened, or opens the next one in place of the closed one.
                 EXPECT_EQ(sub->journal.others, closing || !destroyed ? 1 : 0)
                     << "the open substate is updated in a dropped state's step only, destroyed " << destroyed;
                 EXPECT_EQ(next->journal.calls, closing && !destroyed ? 2 : 0)
                     << "the next substate opens in a dropped state's step only, destroyed " << destroyed;
             }
         }},
        {member, Callee::ObjectDroppedBefore,
         [=] {
             statesLoop loop;
             auto       screen = statesCurrent();
             auto       sub = lang::make<arc::ArcSubState>();
             auto       listener = lang::make<statesSub>();
             (closing ? sub->closeCallback : sub->openCallback) =
                 lang::Delegate<void()>::bind(listener.get(), closing ? &statesSub::closed : &statesSub::opened);
             listener = nullptr;
             reach(
                 *screen.state, sub, [&] { loop.frame(17); }, nullptr);
             loop.frame(17);
             loop.frame(17);
             EXPECT_EQ(screen.state->subState, closing ? nullptr : sub) << "with no call into the gone listener";
         }},
    };
}

std::vector<CallOutRow> subStateRows() {
    return {
        {"ArcState::tryUpdate", Callee::DestroysItsObject,
         [] {
             statesLoop loop;
             auto       screen = statesCurrent();
             auto       sub = lang::make<statesSub>();
             screen.state->persistentUpdate = true;
             screen.state->openSubState(sub);
             loop.frame(17);
             EXPECT_EQ(sub->journal.others, 1);
             screen.state->onUpdate = [&] {
                 screen.state->onUpdate = nullptr;
                 screen.state->destroy();
             };
             loop.frame(17);
             EXPECT_EQ(sub->journal.others, 1) << "the substate of a state destroyed in its update is not updated";
         }},
        {"ArcState::tryUpdate", Callee::DropsItsObject,
         [] {
             // A state its owner updates by hand lets go of itself from its update; the game's current state is
             // held by the game to the end of the step, and a switch waits for the next.
             statesLoop                            loop;
             auto                                  state = lang::make<looptest::JournalState>();
             std::weak_ptr<looptest::JournalState> watched = state;
             auto                                  sub = lang::make<statesSub>();
             state->persistentUpdate = true;
             state->openSubState(sub);
             state->onUpdate = [&] { state = nullptr; };
             statesRaw(watched)->tryUpdate(0);
             EXPECT_TRUE(watched.expired()) << "let go once its step was over";
             EXPECT_EQ(sub->journal.calls, 2) << "the dropped state finishes its step: the substate opens";
             EXPECT_EQ(sub->journal.others, 1) << "and is updated";

             auto screen = statesCurrent();
             auto other = lang::make<statesSub>();
             screen.state->persistentUpdate = true;
             screen.state->openSubState(other);
             loop.frame(17);
             screen.state->onUpdate = [&] {
                 screen.state->onUpdate = nullptr;
                 arc::ArcG::switchState(lang::make<looptest::JournalState>());
                 screen.state = nullptr;
             };
             loop.frame(17);
             EXPECT_EQ(other->journal.others, 2) << "the switch waits for the next step";
             loop.frame(17);
             EXPECT_TRUE(screen.watched.expired());
             EXPECT_EQ(other->journal.others, 2);
         }},
        {"ArcState::tryUpdate", Callee::EndsItsCaller,
         [] {
             // A substate's update destroys the game's state above it, which destroys the substate too.
             statesLoop loop;
             auto       screen = statesCurrent();
             auto       sub = lang::make<looptest::JournalSubState>();
             auto       inner = lang::make<statesSub>();
             screen.state->openSubState(sub);
             loop.frame(17);
             sub->openSubState(inner);
             sub->onUpdate = [&] {
                 sub->onUpdate = nullptr;
                 screen.state->destroy();
             };
             loop.frame(17);
             EXPECT_TRUE(sub->isDestroyed());
             EXPECT_EQ(inner->journal.calls, 0) << "the inner substate of a destroyed state does not open";
             loop.frame(17);
             EXPECT_EQ(inner->journal.others, 0);
             EXPECT_EQ(screen.state->updates, 1) << "a destroyed state is not updated";
         }},
        {"ArcState::tryUpdate", Callee::ObjectDroppedBefore,
         [] {
             // The opening substate's open callback is bound to a listener that has gone.
             statesLoop loop;
             auto       state = lang::make<arc::ArcState>();
             auto       sub = lang::make<statesSub>();
             auto       listener = lang::make<statesSub>();
             sub->openCallback = lang::Delegate<void()>::bind(listener.get(), &statesSub::opened);
             listener = nullptr;
             state->openSubState(sub);
             state->tryUpdate(0);
             state->tryUpdate(0);
             EXPECT_EQ(sub->journal.others, 2) << "the substate opened and is updated";
             EXPECT_EQ(sub->journal.calls, 0);
             state->destroy();
         }},
        {"ArcState::resetSubState", Callee::EndsItsCaller,
         [] {
             // The inner substate's open callback destroys the game's state above the substate opening it.
             statesLoop loop;
             auto       screen = statesCurrent();
             auto       sub = lang::make<looptest::JournalSubState>();
             auto       inner = lang::make<statesSub>();
             screen.state->openSubState(sub);
             loop.frame(17);
             inner->whenOpened = [&] { screen.state->destroy(); };
             sub->openSubState(inner);
             loop.frame(17);
             EXPECT_EQ(inner->journal.calls, 2) << "the callback ran to its end";
             EXPECT_TRUE(sub->isDestroyed());
             loop.frame(17);
             EXPECT_EQ(inner->journal.others, 0) << "no substate of a destroyed state is updated";
         }},
        {"ArcState::resetSubState", Callee::ObjectDroppedBefore,
         [] {
             // The closing substate's close callback is bound to a listener that has gone.
             statesLoop loop;
             auto       state = lang::make<arc::ArcState>();
             auto       sub = lang::make<arc::ArcSubState>();
             auto       listener = lang::make<statesSub>();
             auto       next = lang::make<statesSub>();
             sub->closeCallback = lang::Delegate<void()>::bind(listener.get(), &statesSub::closed);
             listener = nullptr;
             state->openSubState(sub);
             state->tryUpdate(0);
             state->openSubState(next);
             state->tryUpdate(0);
             EXPECT_EQ(state->subState, next);
             EXPECT_EQ(next->journal.calls, 2) << "the next substate opened";
             state->destroy();
         }},
        {"ArcState::resetSubState", Callee::DestroysItsObject,
         [] {
             // The opening substate's create destroys the state opening it.
             statesLoop loop;
             auto       screen = statesCurrent();
             auto       sub = lang::make<statesSub>();
             sub->whenCreated = [&] { screen.state->destroy(); };
             screen.state->openSubState(sub);
             loop.frame(17);
             EXPECT_EQ(sub->journal.calls, 0) << "no open callback from a destroyed state";
             EXPECT_EQ(sub->journal.others, 0);
         }},
        {"ArcState::resetSubState", Callee::DropsItsObject,
         [] {
             // The state is updated by hand, held by nobody else: the close callback drops it.
             statesLoop                   loop;
             auto                         state = lang::make<arc::ArcState>();
             std::weak_ptr<arc::ArcState> watched = state;
             auto                         sub = lang::make<statesSub>();
             auto                         next = lang::make<statesSub>();
             state->openSubState(sub);
             state->tryUpdate(0);
             EXPECT_EQ(sub->journal.calls, 2);
             sub->whenClosed = [&] { state = nullptr; };
             state->openSubState(next);
             statesRaw(watched)->tryUpdate(0);
             EXPECT_TRUE(watched.expired()) << "let go once its step was over";
             EXPECT_EQ(next->journal.calls, 2) << "the dropped state finishes the change: the next substate opens";
         }},
    };
}

// ---- transitions -------------------------------------------------------------------------------------------------

/// A transitionable screen whose finish and exit hooks run what a row gives them.
class statesTransitioned : public arc::ArcTransitionableState, public statesCallee {
public:
    static constexpr const char* CLASS_NAME = "lifetime.states.Transitioned";
    /// Runs once, at the start of the screen's next update, before its members' turn.
    std::function<void()> whenUpdated;

    void finished() { called(); }
    void update(double elapsed) override {
        statesRunOnce(whenUpdated);
        arc::ArcTransitionableState::update(elapsed);
    }
};

/// A member of a screen that counts its turns.
class statesMember : public arc::ArcBasic {
public:
    int  updates = 0;
    void update(double) override { ++updates; }
};

/// Settings of a short fade, which an out-transition plays before the screen's exit.
std::shared_ptr<arc::TransitionData> statesFade() {
    return lang::make<arc::TransitionData>("fade", 0xFFFFFFFF, 0.1, std::make_shared<arc::ArcPoint>());
}

/// A screen that leaves as its own code has it leave: in its update it calls `transitionOut` with an exit. With an
/// out-fade, the loop's steps play the fade, and the timer manager's step brings its finish to `finishTransOut`. The
/// game runs the screen as its current state, or (`byHand`) the screen's only holder steps it after each frame as
/// the game would, so that the exit can let go of it.
struct statesLeaving {
    statesLoop                          loop;
    std::shared_ptr<statesTransitioned> screen;
    std::weak_ptr<statesTransitioned>   watched;
    std::shared_ptr<statesMember>       member = lang::make<statesMember>();
    bool                                byHand;
    int                                 frames = 0;

    statesLeaving(const std::shared_ptr<arc::TransitionData>& out, bool byHand)
        : screen(lang::make<statesTransitioned>(nullptr, out)), watched(screen), byHand(byHand) {
        screen->add(member);
        if (byHand) {
            screen->create();
        } else {
            arc::ArcG::switchState(screen);
        }
        frame();
    }
    /// The screen leaves with `exit` in the next frame.
    void leave(const lang::Callback<void()>& exit) {
        screen->whenUpdated = [this, exit] { statesRaw(watched)->transitionOut(exit); };
        frame();
    }
    void frame() {
        ++frames;
        loop.frame(17);
        if (byHand) {
            if (statesTransitioned* stepped = statesRaw(watched)) stepped->tryUpdate(1 / 60.0);
        }
    }
    /// Frames until `done` holds, a second of them at most.
    void until(const std::function<bool()>& done) {
        for (int i = 0; i < 60 && !done(); ++i) frame();
        EXPECT_TRUE(done());
    }
    /// Every frame so far ran to its end.
    void expectFramesRan() { EXPECT_EQ(loop.count("postUpdate"), frames) << "every frame ran to its end"; }
    /// The screen's transition, while it is open.
    std::shared_ptr<arc::TransitionEffect> effect() const {
        auto transition = std::dynamic_pointer_cast<arc::Transition>(screen->subState);
        return transition ? arc::TransitionTestAccess::effect(*transition) : nullptr;
    }
};

/// A bare effect, as a transition's substate holds it.
class statesEffect : public arc::TransitionEffect {
public:
    static constexpr const char* CLASS_NAME = "lifetime.states.Effect";

protected:
    friend struct lang::MakeAccess;
    void construct() { arc::TransitionEffect::construct(nullptr); }
};

std::vector<CallOutRow> transitionRows() {
    return {
        {"TransitionEffect::finishCallback", Callee::DestroysItsObject,
         [] {
             auto screen = lang::make<statesTransitioned>();
             auto effect = lang::make<statesEffect>();
             effect->finishCallback = lang::Delegate<void()>::bind(screen.get(), &statesTransitioned::finished);
             screen->whenCalled = [&] { screen->destroy(); };
             effect->onFinish(nullptr);
             EXPECT_EQ(screen->journal.calls, 2);
             EXPECT_FALSE(static_cast<bool>(effect->finishCallback)) << "cleared after its one call";
             effect->onFinish(nullptr);
             EXPECT_EQ(screen->journal.calls, 2);
             effect->destroy();
         }},
        {"TransitionEffect::finishCallback", Callee::DropsItsObject,
         [] {
             auto                              screen = lang::make<statesTransitioned>();
             std::weak_ptr<statesTransitioned> watched = screen;
             auto                              effect = lang::make<statesEffect>();
             effect->finishCallback = lang::Delegate<void()>::bind(screen.get(), &statesTransitioned::finished);
             screen->whenCalled = [&] { screen = nullptr; };
             effect->onFinish(nullptr);
             EXPECT_TRUE(watched.expired());
             EXPECT_TRUE(effect->finished);
             effect->destroy();
         }},
        {"TransitionEffect::finishCallback", Callee::EndsItsCaller,
         [] {
             for (bool destroyed : {false, true}) {
                 auto                        screen = lang::make<statesTransitioned>();
                 auto                        effect = lang::make<statesEffect>();
                 std::weak_ptr<statesEffect> watched = effect;
                 effect->finishCallback = lang::Delegate<void()>::bind(screen.get(), &statesTransitioned::finished);
                 screen->whenCalled = [&] {
                     if (destroyed) effect->destroy();
                     effect = nullptr;
                 };
                 statesRaw(watched)->onFinish(nullptr);
                 EXPECT_TRUE(watched.expired()) << destroyed;
                 EXPECT_EQ(screen->journal.calls, 2) << destroyed;
                 screen->destroy();
             }
         }},
        {"TransitionEffect::finishCallback", Callee::ObjectDroppedBefore,
         [] {
             auto screen = lang::make<statesTransitioned>();
             auto effect = lang::make<statesEffect>();
             effect->finishCallback = lang::Delegate<void()>::bind(screen.get(), &statesTransitioned::finished);
             screen = nullptr;
             effect->onFinish(nullptr);
             EXPECT_TRUE(effect->finished) << "finished, with no call into the gone screen";
             effect->destroy();
         }},
        {"TransitionEffect::onFinish", Callee::DestroysItsObject,
         [] {
             auto effect = lang::make<statesEffect>();
             int  calls = 0;
             effect->finishCallback = lang::detached([&] {
                 ++calls;
                 effect->destroy();
             });
             effect->onFinish(nullptr);
             EXPECT_EQ(calls, 1);
             EXPECT_TRUE(effect->finished);
             EXPECT_FALSE(static_cast<bool>(effect->finishCallback)) << "destroy forgets it";
         }},
        {"TransitionEffect::onFinish", Callee::DropsItsObject,
         [] {
             // The effect's state leaves and takes the transition with it: the effect is let go from the finish.
             auto                        effect = lang::make<statesEffect>();
             std::weak_ptr<statesEffect> watched = effect;
             int                         calls = 0;
             effect->finishCallback = lang::detached([&] {
                 ++calls;
                 effect = nullptr;
             });
             statesRaw(watched)->onFinish(nullptr);
             EXPECT_TRUE(watched.expired());
             EXPECT_EQ(calls, 1);
         }},
        {"ArcTransitionableState::_onExit", Callee::DestroysItsObject,
         [] {
             auto screen = lang::make<statesTransitioned>();
             screen->whenCalled = [&] { screen->destroy(); };
             screen->transitionOut(lang::Delegate<void()>::bind(screen.get(), &statesTransitioned::finished));
             EXPECT_EQ(screen->journal.calls, 2);
         }},
        {"ArcTransitionableState::_onExit", Callee::DropsItsObject,
         [] {
             auto                              screen = lang::make<statesTransitioned>();
             std::weak_ptr<statesTransitioned> watched = screen;
             screen->whenCalled = [&] { screen = nullptr; };
             statesRaw(watched)->transitionOut(
                 lang::Delegate<void()>::bind(screen.get(), &statesTransitioned::finished));
             EXPECT_TRUE(watched.expired());
         }},
        {"ArcTransitionableState::_onExit", Callee::ObjectDroppedBefore,
         [] {
             // The exit waits for an out-transition; the object it is bound to goes meanwhile.
             statesLoop loop;
             auto       direction = std::make_shared<arc::ArcPoint>();
             auto       screen = lang::make<statesTransitioned>(
                 nullptr, lang::make<arc::TransitionData>("fade", 0xFFFFFFFF, 0.1, direction));
             auto listener = lang::make<statesTransitioned>();
             screen->transitionOut(lang::Delegate<void()>::bind(listener.get(), &statesTransitioned::finished));
             listener = nullptr;
             screen->finishTransOut();
             EXPECT_TRUE(screen->transOutFinished) << "finished, with no call into the gone listener";
             screen->destroy();
         }},
    };
}

/// The exit of a leaving screen, bound to an object other than the screen.
lang::Callback<void()> statesExitTo(statesTransitioned& listener) {
    return lang::Delegate<void()>::bind(&listener, &statesTransitioned::finished);
}

/// The leaving screen's exit ends the screen, destroyed or dropped by its only holder: at once in `transitionOut`,
/// where a destroyed screen's step ends and a dropped one's goes on, or (`faded`) from the out-fade's finish, with
/// which the screen's transition and its effect, whose finish called the exit, go too.
void statesExitEndsTheScreen(bool faded) {
    for (bool destroyed : {false, true}) {
        statesLeaving                        leaving(faded ? statesFade() : nullptr, true);
        int                                  exits = 0;
        std::weak_ptr<arc::TransitionEffect> effect;
        leaving.leave(lang::detached([&] {
            ++exits;
            if (destroyed) leaving.screen->destroy();
            leaving.screen = nullptr;
            ++exits;
        }));
        if (faded) effect = leaving.effect();
        leaving.until([&] { return exits > 0; });
        EXPECT_EQ(exits, 2) << "the exit ran to its end, destroyed " << destroyed;
        EXPECT_TRUE(leaving.watched.expired()) << destroyed;
        leaving.expectFramesRan();
        if (faded) {
            EXPECT_TRUE(effect.expired()) << "the effect went with its screen, destroyed " << destroyed;
        } else {
            EXPECT_EQ(leaving.member->updates, destroyed ? 1 : 2)
                << "a destroyed screen's step ends at once, a dropped one's goes on, destroyed " << destroyed;
        }
    }
}

/// The rows of a screen's leaving through an exit bound to another object: at once in `transitionOut` without an
/// out-transition, or (`faded`) in `finishTransOut` once the out-fade has finished. The screen goes on after it.
std::vector<CallOutRow> statesLeavingRows(bool faded) {
    const std::string member =
        faded ? "ArcTransitionableState::finishTransOut" : "ArcTransitionableState::transitionOut";
    // The frames after the exit: the screen is updated again (a faded one once it has uncovered).
    auto expectGoesOn = [](statesLeaving& leaving) {
        const int updates = leaving.member->updates;
        leaving.frame();
        leaving.frame();
        EXPECT_GT(leaving.member->updates, updates) << "the screen went on";
        EXPECT_EQ(leaving.screen->subState, nullptr);
    };
    return {
        {member, Callee::DestroysItsObject,
         [faded, expectGoesOn] {
             statesLeaving leaving(faded ? statesFade() : nullptr, false);
             auto          listener = lang::make<statesTransitioned>();
             listener->whenCalled = [&] { listener->destroy(); };
             leaving.leave(statesExitTo(*listener));
             leaving.until([&] { return listener->journal.calls > 0; });
             EXPECT_EQ(listener->journal.calls, 2) << "the exit ran to its end";
             leaving.expectFramesRan();
             expectGoesOn(leaving);
         }},
        {member, Callee::DropsItsObject,
         [faded, expectGoesOn] {
             statesLeaving                     leaving(faded ? statesFade() : nullptr, false);
             auto                              listener = lang::make<statesTransitioned>();
             std::weak_ptr<statesTransitioned> gone = listener;
             listener->whenCalled = [&] { listener = nullptr; };
             leaving.leave(statesExitTo(*listener));
             leaving.until([&] { return gone.expired(); });
             leaving.expectFramesRan();
             expectGoesOn(leaving);
         }},
        {member, Callee::EndsItsCaller, [faded] { statesExitEndsTheScreen(faded); }},
        {member, Callee::ObjectDroppedBefore,
         [faded, expectGoesOn] {
             statesLeaving          leaving(faded ? statesFade() : nullptr, false);
             auto                   listener = lang::make<statesTransitioned>();
             lang::Callback<void()> exit = statesExitTo(*listener);
             listener = nullptr;
             leaving.leave(exit);
             leaving.until([&] { return !faded || leaving.screen->transOutFinished; });
             leaving.expectFramesRan();
             expectGoesOn(leaving);
         }},
    };
}

std::vector<CallOutRow> statesEffectFinishRows() {
    return {
        {"TransitionEffect::onFinish", Callee::EndsItsCaller, [] { statesExitEndsTheScreen(true); }},
        {"TransitionEffect::onFinish", Callee::ObjectDroppedBefore,
         [] {
             // The screen opens a transition of its own, as its out-transition opens one, whose finish goes to an
             // object that has gone.
             statesLeaving leaving(nullptr, false);
             auto          transition = leaving.screen->createTransition(statesFade());
             auto          listener = lang::make<statesTransitioned>();
             transition->set_finishCallback(statesExitTo(*listener));
             listener = nullptr;
             transition->setStatus(arc::TransitionStatus::EMPTY);
             leaving.screen->openSubState(transition);
             transition->start(arc::TransitionStatus::IN);
             auto effect = arc::TransitionTestAccess::effect(*transition);
             leaving.until([&] { return effect->finished; });
             EXPECT_FALSE(static_cast<bool>(effect->finishCallback)) << "cleared after its one finish";
             leaving.expectFramesRan();
         }},
    };
}

// ---- input actions -----------------------------------------------------------------------------------------------

/// A button that is held down for as long as a row wants.
struct statesButton : arc::IArcInput {
    bool down = true;
    bool get_justPressed() const override { return false; }
    bool get_pressed() const override { return down; }
    bool get_released() const override { return !down; }
    bool get_justReleased() const override { return false; }
};

/// What an action calls: its journal, and what a row gives it for the next call.
class statesListener : public lang::Object, public statesCallee {
public:
    void digital(const std::shared_ptr<arc::ArcActionDigital>&) { called(); }
    void analog(const std::shared_ptr<arc::ArcActionAnalog>&) { called(); }
};

/// The game's actions as the control box sets them up: a manager registered with the input front end, one set
/// active on every device, two held actions that call a listener each.
struct statesActions : statesLoop {
    std::shared_ptr<arc::ArcActionManager> manager = lang::make<arc::ArcActionManager>();
    std::shared_ptr<arc::ArcActionSet>     set = lang::make<arc::ArcActionSet>("game");
    std::shared_ptr<statesButton>          button = std::make_shared<statesButton>();
    std::shared_ptr<statesListener>        first = lang::make<statesListener>();
    std::shared_ptr<statesListener>        second = lang::make<statesListener>();
    std::shared_ptr<arc::ArcActionDigital> jump;

    statesActions() {
        arc::ArcG::inputs->add(manager);
        jump = lang::make<arc::ArcActionDigital>(
            "jump", arc::ArcActionDigital::Callback::bind(first.get(), &statesListener::digital));
        jump->addInput(button, 1);
        auto shoot = lang::make<arc::ArcActionDigital>(
            "shoot", arc::ArcActionDigital::Callback::bind(second.get(), &statesListener::digital));
        shoot->addInput(button, 1);
        set->add(jump);
        set->add(shoot);
        manager->addSet(set);
        manager->activateSet(0, arc::ArcInputDevice::ALL, arc::ArcInputDeviceID::ALL);
    }
};

/// A second set, active on the mouse while the game's is on the keyboard, with one held action that calls
/// `listener`: the register's walk steps it after the game's.
std::shared_ptr<arc::ArcActionSet> statesLaterSet(statesActions& actions, statesListener& listener) {
    auto later = lang::make<arc::ArcActionSet>("later");
    auto move = lang::make<arc::ArcActionDigital>(
        "move", arc::ArcActionDigital::Callback::bind(&listener, &statesListener::digital));
    move->addInput(actions.button, 1);
    later->add(move);
    actions.manager->addSet(later);
    actions.manager->activateSet(0, arc::ArcInputDevice::KEYBOARD, arc::ArcInputDeviceID::ALL);
    actions.manager->activateSet(1, arc::ArcInputDevice::MOUSE, arc::ArcInputDeviceID::ALL);
    return later;
}

/// The register steps the game's set and a later one; the game's set is destroyed or dropped from its first
/// action's callback, or was dropped before the step.
void statesRegisterCase(Callee callee) {
    statesActions                    actions;
    auto                             listener = lang::make<statesListener>();
    auto                             later = statesLaterSet(actions, *listener);
    std::weak_ptr<arc::ArcActionSet> watched = actions.set;
    if (callee == Callee::DestroysItsObject) actions.first->whenCalled = [&] { actions.set->destroy(); };
    if (callee == Callee::DropsItsObject) {
        actions.first->whenCalled = [&] { actions.manager->removeSet(std::exchange(actions.set, nullptr), false); };
    }
    if (callee == Callee::ObjectDroppedBefore) actions.manager->removeSet(std::exchange(actions.set, nullptr), false);
    actions.frame(17);
    EXPECT_EQ(actions.first->journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 2);
    // A destroyed set updates nothing more; a dropped one finishes its update.
    EXPECT_EQ(actions.second->journal.calls, callee == Callee::DropsItsObject ? 2 : 0);
    EXPECT_EQ(listener->journal.calls, 2) << "the later set got its turn";
    EXPECT_EQ(watched.expired(), callee != Callee::DestroysItsObject);
}

std::vector<CallOutRow> actionRows() {
    return {
        {"ArcActionDigital::callback", Callee::DestroysItsObject,
         [] {
             statesActions actions;
             actions.first->whenCalled = [&] { actions.set->remove(actions.jump); };
             actions.frame(17);
             EXPECT_EQ(actions.first->journal.calls, 2);
             EXPECT_EQ(actions.second->journal.calls, 2) << "the next action of the set got its turn";
             actions.frame(17);
             EXPECT_EQ(actions.first->journal.calls, 2) << "the destroyed action is gone from the set";
             EXPECT_EQ(actions.second->journal.calls, 4);
         }},
        {"ArcActionDigital::callback", Callee::DropsItsObject,
         [] {
             statesActions                        actions;
             std::weak_ptr<arc::ArcActionDigital> watched = actions.jump;
             // Taken out without destroy, and the last handle on it let go.
             actions.first->whenCalled = [&] { actions.set->remove(std::exchange(actions.jump, nullptr), false); };
             actions.frame(17);
             EXPECT_TRUE(watched.expired());
             EXPECT_EQ(actions.second->journal.calls, 2);
         }},
        {"ArcActionDigital::callback", Callee::EndsItsCaller,
         [] {
             for (bool destroyed : {false, true}) {
                 statesActions                    actions;
                 std::weak_ptr<arc::ArcActionSet> watched = actions.set;
                 actions.first->whenCalled = [&] {
                     actions.manager->removeSet(actions.set, destroyed);
                     actions.set = nullptr;
                 };
                 actions.frame(17);
                 EXPECT_EQ(actions.first->journal.calls, 2) << destroyed;
                 EXPECT_EQ(actions.second->journal.calls, destroyed ? 0 : 2)
                     << "a destroyed set updates nothing more; a dropped one finishes its step";
                 actions.frame(17);
                 EXPECT_TRUE(watched.expired()) << destroyed;
             }
         }},
        {"ArcActionDigital::callback", Callee::ObjectDroppedBefore,
         [] {
             statesActions actions;
             actions.first = nullptr;
             actions.frame(17);
             EXPECT_TRUE(actions.jump->triggered) << "the action still answers";
             EXPECT_EQ(actions.second->journal.calls, 2);
         }},
        {"ArcActionAnalog::callback", Callee::DestroysItsObject,
         [] {
             auto listener = lang::make<statesListener>();
             auto point = lang::make<arc::ArcActionAnalog>(
                 "point", arc::ArcActionAnalog::Callback::bind(listener.get(), &statesListener::analog));
             listener->whenCalled = [&] { point->destroy(); };
             // No input moves it: the callback runs as a triggered check calls it.
             point->callback(point);
             EXPECT_EQ(listener->journal.calls, 2);
             EXPECT_EQ(point->callback, nullptr) << "destroy forgets it";
         }},
        {"ArcActionAnalog::callback", Callee::DropsItsObject,
         [] {
             auto                          listener = lang::make<statesListener>();
             std::weak_ptr<statesListener> watched = listener;
             auto                          point = lang::make<arc::ArcActionAnalog>(
                 "point", arc::ArcActionAnalog::Callback::bind(listener.get(), &statesListener::analog));
             listener->whenCalled = [&] { listener = nullptr; };
             point->callback(point);
             EXPECT_TRUE(watched.expired()) << "let go once its call was over";
             point->callback(point);  // reaches nothing
             point->destroy();
         }},
        {"ArcActionAnalog::callback", Callee::EndsItsCaller,
         [] {
             // The callback destroys or drops the action calling it, as a triggered check calls it.
             for (bool destroyed : {false, true}) {
                 auto listener = lang::make<statesListener>();
                 auto point = lang::make<arc::ArcActionAnalog>(
                     "point", arc::ArcActionAnalog::Callback::bind(listener.get(), &statesListener::analog));
                 std::weak_ptr<arc::ArcActionAnalog> watched = point;
                 listener->whenCalled = [&] {
                     if (destroyed) point->destroy();
                     point = nullptr;
                 };
                 arc::ArcActionAnalog* action = point.get();
                 action->callback(watched.lock());
                 EXPECT_TRUE(watched.expired()) << destroyed;
                 EXPECT_EQ(listener->journal.calls, 2) << "the callback ran to its end, destroyed " << destroyed;
             }
         }},
        {"ArcActionAnalog::callback", Callee::ObjectDroppedBefore,
         [] {
             auto listener = lang::make<statesListener>();
             auto point = lang::make<arc::ArcActionAnalog>(
                 "point", arc::ArcActionAnalog::Callback::bind(listener.get(), &statesListener::analog));
             listener = nullptr;
             point->callback(point);  // reaches nothing
             point->destroy();
         }},
        {"ArcActionSet::update", Callee::DestroysItsObject,
         [] {
             statesActions actions;
             actions.first->whenCalled = [&] { actions.set->destroy(); };
             actions.frame(17);
             EXPECT_EQ(actions.second->journal.calls, 0) << "a destroyed set updates nothing more";
         }},
        {"ArcActionSet::update", Callee::DropsItsObject,
         [] {
             // A set updated by its own holder, who lets go of it from a callback.
             statesActions actions;
             actions.manager->removeSet(actions.set, false);
             std::weak_ptr<arc::ArcActionSet> watched = actions.set;
             actions.first->whenCalled = [&] { actions.set = nullptr; };
             actions.set->active = true;
             actions.game->ticks += 17;
             statesRaw(watched)->update();
             EXPECT_TRUE(watched.expired()) << "let go once its update was over";
             EXPECT_EQ(actions.second->journal.calls, 2) << "the dropped set finishes its update";
         }},
        {"ActionSetRegister::update", Callee::DestroysItsObject, [] { statesRegisterCase(Callee::DestroysItsObject); }},
        {"ActionSetRegister::update", Callee::DropsItsObject, [] { statesRegisterCase(Callee::DropsItsObject); }},
        {"ActionSetRegister::update", Callee::ObjectDroppedBefore,
         [] { statesRegisterCase(Callee::ObjectDroppedBefore); }},
        {"ArcActionSet::update", Callee::EndsItsCaller,
         [] {
             // The first action's callback ends the manager above the set: a destroyed one ends the set's update,
             // a dropped one lets it finish.
             for (bool destroyed : {false, true}) {
                 statesActions                        actions;
                 std::weak_ptr<arc::ArcActionManager> watched = actions.manager;
                 actions.first->whenCalled = [&] {
                     if (destroyed) actions.manager->destroy();
                     arc::ArcG::inputs->replace(actions.manager, lang::make<looptest::JournalInput>());
                     actions.manager = nullptr;
                 };
                 actions.frame(17);
                 EXPECT_EQ(actions.first->journal.calls, 2) << destroyed;
                 EXPECT_EQ(actions.second->journal.calls, destroyed ? 0 : 2) << destroyed;
                 EXPECT_TRUE(watched.expired()) << destroyed;
             }
         }},
        {"ArcActionSet::update", Callee::ObjectDroppedBefore,
         [] {
             // An action taken out without destroy and let go before the step is not updated; the next one is.
             statesActions                        actions;
             std::weak_ptr<arc::ArcActionDigital> watched = actions.jump;
             actions.set->remove(std::exchange(actions.jump, nullptr), false);
             actions.frame(17);
             EXPECT_TRUE(watched.expired());
             EXPECT_EQ(actions.first->journal.calls, 0);
             EXPECT_EQ(actions.second->journal.calls, 2);
         }},
        {"ActionSetRegister::update", Callee::EndsItsCaller,
         [] {
             for (bool destroyed : {false, true}) {
                 statesActions actions;
                 auto          later = lang::make<arc::ArcActionSet>("later");
                 auto          listener = lang::make<statesListener>();
                 auto          move = lang::make<arc::ArcActionDigital>(
                     "move", arc::ArcActionDigital::Callback::bind(listener.get(), &statesListener::digital));
                 move->addInput(actions.button, 1);
                 later->add(move);
                 actions.manager->addSet(later);
                 // One set per device: the game's on the keyboard, the later one on the mouse.
                 actions.manager->activateSet(0, arc::ArcInputDevice::KEYBOARD, arc::ArcInputDeviceID::ALL);
                 actions.manager->activateSet(1, arc::ArcInputDevice::MOUSE, arc::ArcInputDeviceID::ALL);
                 std::weak_ptr<arc::ArcActionManager> watched = actions.manager;
                 actions.first->whenCalled = [&] {
                     if (destroyed) actions.manager->destroy();
                     arc::ArcG::inputs->replace(actions.manager, lang::make<looptest::JournalInput>());
                     actions.manager = nullptr;
                 };
                 actions.frame(17);
                 EXPECT_EQ(listener->journal.calls, destroyed ? 0 : 2)
                     << "a destroyed manager updates no further set, a dropped one finishes its step, destroyed "
                     << destroyed;
                 EXPECT_TRUE(watched.expired()) << destroyed;
             }
         }},
    };
}

// ---- the debugger's button and completion list -------------------------------------------------------------------

/// What the debugger's windows and tools are to their buttons and lists: an object whose method is called.
class statesTool : public lang::Object, public arc::IArcDestroyable, public statesCallee {
public:
    void clicked() { call(); }
    void item(const std::optional<std::string>&) { call(); }

private:
    void call() {
        if (ended) ++journal.afterGone;
        called();
    }
    void onDestroy() override { ended = true; }
    bool ended = false;
};

/// A press and a release on the button, as the stage delivers them.
void statesClick(const std::shared_ptr<arc::ArcSystemButton>& button) {
    dais::Event down("mouseDown");
    button->dispatchEvent(down);
    dais::Event up("mouseUp");
    button->dispatchEvent(up);
}

std::vector<CallOutRow> buttonRows() {
    return {
        {"ArcSystemButton::upHandler", Callee::DestroysItsObject,
         [] {
             auto tool = lang::make<statesTool>();
             auto button = lang::make<arc::ArcSystemButton>(
                 nullptr, arc::ArcSystemButton::Handler::bind(tool.get(), &statesTool::clicked));
             tool->whenCalled = [&] { tool->destroy(); };
             statesClick(button);
             EXPECT_EQ(tool->journal.calls, 2);
             button->destroy();
         }},
        {"ArcSystemButton::upHandler", Callee::DropsItsObject,
         [] {
             auto                      tool = lang::make<statesTool>();
             std::weak_ptr<statesTool> watched = tool;
             auto                      button = lang::make<arc::ArcSystemButton>(
                 nullptr, arc::ArcSystemButton::Handler::bind(tool.get(), &statesTool::clicked));
             tool->whenCalled = [&] { tool = nullptr; };
             statesClick(button);
             EXPECT_TRUE(watched.expired());
             statesClick(button);  // reaches nothing
             button->destroy();
         }},
        {"ArcSystemButton::upHandler", Callee::EndsItsCaller,
         [] {
             for (bool destroyed : {false, true}) {
                 auto tool = lang::make<statesTool>();
                 auto button = lang::make<arc::ArcSystemButton>(
                     nullptr, arc::ArcSystemButton::Handler::bind(tool.get(), &statesTool::clicked), true);
                 std::weak_ptr<arc::ArcSystemButton> watched = button;
                 tool->whenCalled = [&] {
                     if (destroyed) button->destroy();
                     button = nullptr;
                 };
                 statesClick(watched.lock());
                 EXPECT_TRUE(watched.expired()) << destroyed;
                 EXPECT_EQ(tool->journal.calls, 2) << destroyed;
             }
         }},
        {"ArcSystemButton::upHandler", Callee::ObjectDroppedBefore,
         [] {
             auto tool = lang::make<statesTool>();
             auto button = lang::make<arc::ArcSystemButton>(
                 nullptr, arc::ArcSystemButton::Handler::bind(tool.get(), &statesTool::clicked), true);
             tool = nullptr;
             statesClick(button);
             EXPECT_TRUE(button->get_toggled()) << "the click still counts for the button";
             button->destroy();
         }},
    };
}

/// A completion list on a stage of its own, as the console keeps one: the test's handle is the only one. Its three
/// callbacks are lambdas that read their own capture after running what a row gives them, so a callback freed while
/// it runs shows.
struct statesCompletion {
    HeadlessStage                        stage{64, 64};
    std::shared_ptr<arc::CompletionList> list;
    std::weak_ptr<arc::CompletionList>   watched;
    Journal                              journal;
    std::function<void()>                whenCalled;

    statesCompletion() {
        dais::EmbeddedFonts::registerAll();
        list = lang::make<arc::CompletionList>(3);
        watched = list;
        auto heard = [this](const std::string& text) {
            ++journal.calls;
            statesRunOnce(whenCalled);
            if (text != statesLongText) ++journal.afterGone;
        };
        list->completed = lang::detached(
            [heard, text = std::string(statesLongText)](const std::optional<std::string>&) { heard(text); });
        list->selectionChanged = lang::detached(
            [heard, text = std::string(statesLongText)](const std::optional<std::string>&) { heard(text); });
        list->closed = lang::detached([heard, text = std::string(statesLongText)] { heard(text); });
    }
    static std::shared_ptr<std::vector<std::string>> candidates() {
        return std::make_shared<std::vector<std::string>>(std::vector<std::string>{"alpha", "beta", "gamma"});
    }
    /// Shown, with the journal of the show cleared.
    void show() {
        list->show(0, candidates());
        journal = Journal();
    }
    /// Runs `action` inside the `nth` callback from now on.
    void atCall(int nth, std::function<void()> action) {
        if (nth > 1) {
            whenCalled = [this, nth, action] { atCall(nth - 1, action); };
        } else {
            whenCalled = std::move(action);
        }
    }
    /// The console lets go of the list from inside the `nth` callback from now on.
    void dropOnCall(int nth = 1) {
        atCall(nth, [this] { list = nullptr; });
    }
    void press(int keyCode) {
        stage.stage->dispatchEvent(dais::KeyboardEvent(dais::KeyboardEvent::KEY_DOWN, true, false, 0, keyCode));
    }
    /// The list, dropped at one of its callbacks, finished the call it was in (`calls` callbacks in all) and was let
    /// go after it; nothing freed was read.
    void expectDropped(int calls) {
        EXPECT_TRUE(watched.expired());
        EXPECT_EQ(journal.calls, calls) << "the dropped list finishes its call, and nothing calls it after";
        EXPECT_EQ(journal.afterGone, 0) << "each callback kept its captures for its call";
    }
};

constexpr int statesEnter = 13;
constexpr int statesDown = 40;

/// A callback of the list that clears its own field from inside, which ends the callable it runs in; `reach` leads
/// to it, at its `nth` call.
template <class Field>
void statesClearsItself(Field arc::CompletionList::*field, int nth,
                        const std::function<void(statesCompletion&)>& reach) {
    statesCompletion completion;
    completion.show();
    completion.atCall(nth, [&] { (*completion.list).*field = nullptr; });
    reach(completion);
    EXPECT_FALSE(static_cast<bool>((*completion.list).*field));
    EXPECT_EQ(completion.journal.afterGone, 0) << "the callback kept its captures for its call";
}

/// The console's method for a candidate, as the list's item callbacks take it.
lang::Delegate<void(const std::optional<std::string>&)> statesItemTo(statesTool* console) {
    return lang::Delegate<void(const std::optional<std::string>&)>::bind(console, &statesTool::item);
}

/// A callback of the list bound (by `bind`) to a console that has gone before `reach` leads to it: the list goes on
/// without calling into it.
template <class Field, class Bind>
void statesConsoleGone(Field arc::CompletionList::*field, Bind bind,
                       const std::function<void(statesCompletion&)>& reach) {
    statesCompletion completion;
    auto             console = lang::make<statesTool>();
    (*completion.list).*field = bind(console.get());
    completion.show();
    console = nullptr;
    reach(completion);
}

std::vector<CallOutRow> completionRows() {
    return {
        {"CompletionList::completed", Callee::DestroysItsObject,
         [] {
             statesClearsItself(&arc::CompletionList::completed, 1, [](statesCompletion& completion) {
                 completion.press(statesEnter);
                 EXPECT_FALSE(completion.list->get_visible()) << "the list closed after it";
             });
         }},
        {"CompletionList::completed", Callee::DropsItsObject,
         [] {
             statesCompletion completion;
             completion.show();
             completion.dropOnCall();
             // `completed`, where the console lets go of the list; the stage holds the list to the end of the key's
             // handling, which closes it (a selection refresh and `closed`).
             completion.press(statesEnter);
             completion.expectDropped(3);
         }},
        {"CompletionList::completed", Callee::ObjectDroppedBefore,
         [] {
             statesConsoleGone(&arc::CompletionList::completed, statesItemTo, [](statesCompletion& completion) {
                 completion.press(statesEnter);
                 EXPECT_FALSE(completion.list->get_visible()) << "closed all the same";
                 EXPECT_EQ(completion.journal.calls, 2) << "the selection refresh and `closed` still ran";
             });
         }},
        {"CompletionList::selectionChanged", Callee::DestroysItsObject,
         [] {
             statesClearsItself(&arc::CompletionList::selectionChanged, 1, [](statesCompletion& completion) {
                 completion.press(statesDown);
                 EXPECT_EQ(completion.list->get_selectedIndex(), 1);
             });
         }},
        {"CompletionList::selectionChanged", Callee::DropsItsObject,
         [] {
             // The first refresh drops the list, which finishes its show with the second.
             statesCompletion completion;
             completion.dropOnCall();
             statesRaw(completion.watched)->show(0, statesCompletion::candidates());
             completion.expectDropped(2);
         }},
        {"CompletionList::selectionChanged", Callee::ObjectDroppedBefore,
         [] {
             statesConsoleGone(&arc::CompletionList::selectionChanged, statesItemTo, [](statesCompletion& completion) {
                 completion.press(statesDown);
                 EXPECT_EQ(completion.list->get_selectedIndex(), 1);
             });
         }},
        {"CompletionList::closed", Callee::DestroysItsObject,
         [] {
             // `closed` comes after the selection refresh of the emptied filter.
             statesClearsItself(&arc::CompletionList::closed, 2, [](statesCompletion& completion) {
                 completion.list->close();
                 EXPECT_EQ(completion.journal.calls, 2);
             });
         }},
        {"CompletionList::closed", Callee::DropsItsObject,
         [] {
             statesCompletion completion;
             completion.show();
             // No candidate holds the text: the list closes (the selection refreshes first), and the console lets go
             // of it on `closed`; the list finishes taking the empty candidates, with a last refresh.
             completion.dropOnCall(2);
             statesRaw(completion.watched)->set_filter(std::string("zzz"));
             completion.expectDropped(3);
         }},
        {"CompletionList::closed", Callee::ObjectDroppedBefore,
         [] {
             statesConsoleGone(
                 &arc::CompletionList::closed,
                 [](statesTool* console) { return lang::Delegate<void()>::bind(console, &statesTool::clicked); },
                 [](statesCompletion& completion) {
                     completion.list->close();
                     EXPECT_FALSE(completion.list->get_visible());
                 });
         }},
        {"CompletionList::close", Callee::DropsItsObject,
         [] {
             statesCompletion completion;
             completion.show();
             completion.list->set_filter(std::string("a"));
             completion.journal = Journal();
             completion.dropOnCall();  // at the selection refresh of the emptied filter, before `closed`
             statesRaw(completion.watched)->close();
             completion.expectDropped(2);
         }},
        {"CompletionList::onKeyDown", Callee::DropsItsObject,
         [] {
             statesCompletion completion;
             completion.show();
             completion.dropOnCall();
             completion.press(statesDown);  // the selection moves and refreshes
             completion.expectDropped(1);
         }},
        {"CompletionList::setItems", Callee::DropsItsObject,
         [] {
             statesCompletion completion;
             completion.show();
             completion.dropOnCall(2);  // at `closed`, before the refresh of the empty candidates
             statesRaw(completion.watched)->setItems(std::make_shared<std::vector<std::string>>());
             completion.expectDropped(3);
         }},
        {"CompletionList::set_filter", Callee::DropsItsObject,
         [] {
             statesCompletion completion;
             completion.show();
             completion.dropOnCall();
             auto shown = statesRaw(completion.watched)->set_filter(std::string("be"));
             completion.expectDropped(1);
             EXPECT_EQ(shown, std::optional<std::string>("be"));
         }},
        {"CompletionList::show", Callee::DropsItsObject,
         [] {
             statesCompletion completion;
             completion.show();
             completion.list->close();
             completion.journal = Journal();
             completion.dropOnCall();  // at the refresh of the filter, before the show's own
             statesRaw(completion.watched)->show(0, statesCompletion::candidates());
             completion.expectDropped(2);
         }},
        {"CompletionList::updateEntries", Callee::DropsItsObject,
         [] {
             statesCompletion completion;
             completion.show();
             completion.dropOnCall();
             statesRaw(completion.watched)->updateEntries();
             completion.expectDropped(1);
         }},
        {"CompletionList::onKeyDown", Callee::ObjectDroppedBefore,
         [] {
             // The console let go of the list before the key: the key reaches nothing of it.
             statesCompletion completion;
             completion.show();
             completion.list = nullptr;
             completion.press(statesEnter);
             EXPECT_TRUE(completion.watched.expired());
             EXPECT_EQ(completion.journal.calls, 0);
         }},
    };
}

/// Each method of the list that refreshes the selection, with its callback bound to a console that has gone.
std::vector<CallOutRow> statesCompletionConsoleGoneRows() {
    const std::vector<std::pair<std::string, std::function<void(arc::CompletionList&)>>> methods = {
        {"CompletionList::setItems", [](arc::CompletionList& list) { list.setItems(statesCompletion::candidates()); }},
        {"CompletionList::set_filter", [](arc::CompletionList& list) { list.set_filter(std::string("be")); }},
        {"CompletionList::show", [](arc::CompletionList& list) { list.show(0, statesCompletion::candidates()); }},
        {"CompletionList::updateEntries", [](arc::CompletionList& list) { list.updateEntries(); }},
    };
    std::vector<CallOutRow> rows;
    for (const auto& [member, method] : methods) {
        rows.push_back({member, Callee::ObjectDroppedBefore, [method = method] {
                            statesConsoleGone(&arc::CompletionList::selectionChanged, statesItemTo,
                                              [&](statesCompletion& completion) {
                                                  method(*completion.list);
                                                  EXPECT_TRUE(completion.list->get_visible());
                                                  EXPECT_EQ(completion.journal.calls, 0);
                                              });
                        }});
    }
    rows.push_back(
        {"CompletionList::close", Callee::ObjectDroppedBefore, [] {
             statesConsoleGone(
                 &arc::CompletionList::closed,
                 [](statesTool* console) { return lang::Delegate<void()>::bind(console, &statesTool::clicked); },
                 [](statesCompletion& completion) {
                     completion.list->close();
                     EXPECT_FALSE(completion.list->get_visible());
                     EXPECT_EQ(completion.journal.calls, 1) << "the refresh before `closed` still ran";
                 });
         }});
    return rows;
}

/// The completion list has no destroy, and it calls its callbacks itself.
std::vector<lifetime::NotApplicable> completionLines() {
    const char* const noDestroy = "the completion list has no destroy of its own: its owner can only drop it";
    const char* const ownCaller =
        "the list is the caller here and has no destroy, so ending the caller is dropping the list, which the "
        "DropsItsObject row does";
    std::vector<lifetime::NotApplicable> lines;
    for (const char* member : {"CompletionList::close", "CompletionList::setItems", "CompletionList::set_filter",
                               "CompletionList::show", "CompletionList::updateEntries", "CompletionList::onKeyDown"}) {
        lines.push_back({member, Callee::DestroysItsObject, noDestroy});
        lines.push_back({member, Callee::EndsItsCaller, ownCaller});
    }
    for (const char* member :
         {"CompletionList::completed", "CompletionList::selectionChanged", "CompletionList::closed"}) {
        lines.push_back({member, Callee::EndsItsCaller, ownCaller});
    }
    return lines;
}

// ---- the game's menus and screens --------------------------------------------------------------------------------

/// A screen with a menu of two entries whose callbacks and controls are methods of the screen, as the title menu's
/// are; the controls answer from flags.
class statesMenuScreen : public arc::ArcState {
public:
    static constexpr const char*                 CLASS_NAME = "lifetime.states.MenuScreen";
    std::shared_ptr<game::helpers::gui::MenuBox> menu;
    Journal                                      journal;
    bool                                         up = false, down = false, confirm = false;
    std::function<void()>                        whenChosen, whenControlled;

    bool pressedUp() { return control(up); }
    bool pressedDown() { return control(down); }
    bool pressedConfirm() { return control(confirm); }
    bool pressedCancel() { return control(false); }
    void chosen(const lang::Dynamic& value) {
        ++journal.calls;
        const std::string before = value.toString();
        statesRunOnce(whenChosen);
        if (value.toString() != before) ++journal.afterGone;  // the value it was given must stay valid
    }
    void other(const lang::Dynamic&) { ++journal.others; }

    bool ended = false;

    void onDestroy() override {
        ended = true;
        arc::ArcState::onDestroy();
    }
    void create() override {
        using Control = game::helpers::gui::MenuBox::Control;
        using Chosen = game::helpers::gui::MenuItem::Callback;
        menu = lang::make<game::helpers::gui::MenuBox>(this);
        menu->setControls(Control::bind(this, &statesMenuScreen::pressedUp),
                          Control::bind(this, &statesMenuScreen::pressedDown),
                          Control::bind(this, &statesMenuScreen::pressedConfirm),
                          Control::bind(this, &statesMenuScreen::pressedCancel));
        menu->addItem("Start Game", Chosen::bind(this, &statesMenuScreen::chosen));
        menu->addItem("Quit Game", Chosen::bind(this, &statesMenuScreen::other));
        add(menu);
    }

private:
    bool control(bool answer) {
        if (ended) ++journal.afterGone;
        if (answer) statesRunOnce(whenControlled);
        return answer;
    }
};

std::shared_ptr<statesMenuScreen> statesMenu() {
    auto screen = lang::make<statesMenuScreen>();
    screen->create();
    return screen;
}

/// A control of the menu (`pressed`, answering yes) makes the screen drop its menu: the menu stops at once.
void statesDropTheMenu(bool statesMenuScreen::*pressed) {
    statesPresentation                         scene;
    auto                                       screen = statesMenu();
    std::weak_ptr<game::helpers::gui::MenuBox> watched = screen->menu;
    (*screen).*pressed = true;
    screen->confirm = true;
    screen->whenControlled = [&] {
        screen->remove(screen->menu);
        screen->menu = nullptr;
    };
    statesRaw(watched)->update(1 / 60.0);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(screen->journal.calls, 0) << "no entry chosen from a menu that has gone";
    screen->destroy();
}

std::vector<CallOutRow> menuRows() {
    return {
        {"MenuItem::callback", Callee::DestroysItsObject,
         [] {
             statesPresentation scene;
             auto               screen = statesMenu();
             auto               entry = screen->menu->getValueAt(0);
             screen->whenChosen = [&] { entry->destroy(); };
             screen->confirm = true;
             screen->menu->update(1 / 60.0);
             EXPECT_EQ(screen->journal.calls, 1);
             EXPECT_EQ(screen->journal.afterGone, 0);
             screen->destroy();
         }},
        {"MenuItem::callback", Callee::DropsItsObject,
         [] {
             // The entry's screen lets go of everything: the menu, its entries, itself.
             statesPresentation                          scene;
             auto                                        screen = statesMenu();
             std::weak_ptr<statesMenuScreen>             watched = screen;
             std::weak_ptr<game::helpers::gui::MenuItem> entry = screen->menu->getValueAt(0);
             auto                                        menu = screen->menu;
             screen->whenChosen = [&] { screen->destroy(); };
             screen->confirm = true;
             menu->update(1 / 60.0);
             EXPECT_EQ(watched.lock()->journal.calls, 1);
             EXPECT_EQ(watched.lock()->journal.afterGone, 0) << "its value stayed valid for its call";
             screen = nullptr;
             menu = nullptr;
             EXPECT_TRUE(entry.expired());
         }},
        {"MenuItem::callback", Callee::EndsItsCaller,
         [] {
             for (bool destroyed : {false, true}) {
                 statesPresentation                         scene;
                 auto                                       screen = statesMenu();
                 std::weak_ptr<game::helpers::gui::MenuBox> watched = screen->menu;
                 screen->whenChosen = [&] {
                     if (destroyed) screen->menu->destroy();
                     screen->remove(screen->menu);
                     screen->menu = nullptr;
                 };
                 screen->confirm = true;
                 statesRaw(watched)->update(1 / 60.0);
                 EXPECT_TRUE(watched.expired()) << destroyed;
                 EXPECT_EQ(screen->journal.calls, 1) << destroyed;
                 screen->destroy();
             }
         }},
        {"MenuItem::callback", Callee::ObjectDroppedBefore,
         [] {
             statesPresentation scene;
             auto               listener = statesMenu();
             auto               screen = statesMenu();
             auto               entry = screen->menu->getValueAt(1);
             entry->callback = game::helpers::gui::MenuItem::Callback::bind(listener.get(), &statesMenuScreen::other);
             listener->destroy();
             listener = nullptr;
             entry->select();  // reaches nothing
             screen->destroy();
         }},
        {"MenuItem::select", Callee::DropsItsObject,
         [] {
             // The entry is its own only holder's: its callback drops it while reading the value it was given.
             statesPresentation                          scene;
             auto                                        screen = statesMenu();
             auto                                        entry = screen->menu->getValueAt(0);
             std::weak_ptr<game::helpers::gui::MenuItem> watched = entry;
             screen->remove(entry);
             screen->menu->destroy();
             screen->whenChosen = [&] { entry = nullptr; };
             statesRaw(watched)->select();
             EXPECT_TRUE(watched.expired());
             EXPECT_EQ(screen->journal.calls, 1);
             EXPECT_EQ(screen->journal.afterGone, 0) << "the value stayed valid for the whole call";
             screen->destroy();
         }},
        {"MenuItem::select", Callee::DestroysItsObject,
         [] {
             statesPresentation scene;
             auto               screen = statesMenu();
             auto               entry = screen->menu->getValueAt(0);
             screen->whenChosen = [&] { entry->destroy(); };
             entry->select();
             EXPECT_EQ(screen->journal.calls, 1);
             EXPECT_EQ(screen->journal.afterGone, 0) << "the value stayed valid for the whole call";
             screen->destroy();
         }},
        {"MenuItem::select", Callee::EndsItsCaller,
         [] {
             // The entry's callback destroys or drops the menu holding the entry.
             for (bool destroyed : {false, true}) {
                 statesPresentation                         scene;
                 auto                                       screen = statesMenu();
                 std::weak_ptr<game::helpers::gui::MenuBox> watched = screen->menu;
                 auto                                       entry = screen->menu->getValueAt(0);
                 screen->whenChosen = [&] {
                     if (destroyed) screen->menu->destroy();
                     screen->remove(screen->menu);
                     screen->menu = nullptr;
                 };
                 entry->select();
                 EXPECT_TRUE(watched.expired()) << destroyed;
                 EXPECT_EQ(screen->journal.calls, 1) << destroyed;
                 EXPECT_EQ(screen->journal.afterGone, 0) << destroyed;
                 screen->destroy();
             }
         }},
        {"MenuItem::select", Callee::ObjectDroppedBefore,
         [] {
             statesPresentation scene;
             auto               listener = statesMenu();
             auto               screen = statesMenu();
             auto               entry = screen->menu->getValueAt(0);
             entry->callback = game::helpers::gui::MenuItem::Callback::bind(listener.get(), &statesMenuScreen::chosen);
             listener->destroy();
             listener = nullptr;
             entry->select();  // reaches nothing
             EXPECT_EQ(screen->journal.calls, 0);
             screen->destroy();
         }},
        {"MenuBox::_pressedUp", Callee::DestroysItsObject,
         [] {
             statesPresentation scene;
             auto               screen = statesMenu();
             screen->up = true;
             screen->whenControlled = [&] { screen->destroy(); };
             screen->menu->update(1 / 60.0);
             EXPECT_EQ(screen->journal.afterGone, 0) << "no control asked of a destroyed screen";
         }},
        {"MenuBox::_pressedDown", Callee::EndsItsCaller, [] { statesDropTheMenu(&statesMenuScreen::down); }},
        {"MenuBox::_pressedConfirm", Callee::DestroysItsObject,
         [] {
             statesPresentation scene;
             auto               screen = statesMenu();
             screen->confirm = true;
             screen->whenControlled = [&] { screen->menu->destroy(); };
             screen->menu->update(1 / 60.0);
             EXPECT_EQ(screen->journal.calls, 0) << "no entry chosen from a destroyed menu";
             screen->destroy();
         }},
        {"MenuBox::update", Callee::DropsItsObject, [] { statesDropTheMenu(&statesMenuScreen::up); }},
    };
}

/// An entry of a screen's own kind, which runs what a row gives it when it is killed.
class statesEntry : public game::helpers::gui::MenuItem {
public:
    static constexpr const char* CLASS_NAME = "lifetime.states.Entry";
    std::function<void()>        whenKilled;

    void kill() override {
        statesRunOnce(whenKilled);
        game::helpers::gui::MenuItem::kill();
    }

protected:
    friend struct lang::MakeAccess;
    void construct(const std::vector<lang::Dynamic>& values, const Callback& callback, const std::string& prefix) {
        game::helpers::gui::MenuItem::construct(values, callback, prefix, "", 0);
    }
};

/// A menu screen as the game's are: it builds its menu in `create`, a value entry "Sound" above "Start Game", with
/// controls that answer the control box's menu actions, which the game's input sets from the keys. The controls and
/// the entries call the screen's own methods, each of which runs once, at its next call, what a row gives it; or
/// (`gameControls`) the controls are the title menu's, bound to the control box the screen holds. A member after the
/// menu counts the screen's turns.
class statesKeyedMenu : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "lifetime.states.KeyedMenu";
    using Box = game::helpers::ControlBox;
    std::shared_ptr<game::helpers::gui::MenuBox> menu;
    std::shared_ptr<statesMember>                after = lang::make<statesMember>();
    /// Outlives the screen. calls: "Start Game" chosen; others: calls of the value entry; afterGone: controls
    /// asked of a destroyed menu.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::function<void()>    atUp, atDown, atConfirm, whenChosen, whenChanged;
    bool                     gameControls = false;

    bool pressedUp() { return control(atUp, &Box::up); }
    bool pressedDown() { return control(atDown, &Box::down); }
    bool pressedConfirm() { return control(atConfirm, &Box::confirm); }
    bool pressedCancel() { return _box->cancel->triggered; }
    void chosen(const lang::Dynamic&) {
        ++journal->calls;
        statesRunOnce(whenChosen);
    }
    void changed(const lang::Dynamic&) {
        ++journal->others;
        statesRunOnce(whenChanged);
    }
    /// The screen lets go of the control box.
    void letGoOfTheBox() { _box = nullptr; }
    void create() override {
        using Control = game::helpers::gui::MenuBox::Control;
        using Chosen = game::helpers::gui::MenuItem::Callback;
        _box = Box::get_instance();
        _box->initMenuSet();
        menu = lang::make<game::helpers::gui::MenuBox>(this);
        _built = menu;
        if (gameControls) {
            Box* box = _box.get();
            menu->setControls(Control::of(box, [box] { return box->up->triggered; }),
                              Control::of(box, [box] { return box->down->triggered; }),
                              Control::of(box, [box] { return box->confirm->triggered; }),
                              Control::of(box, [box] { return box->cancel->triggered; }));
        } else {
            menu->setControls(Control::bind(this, &statesKeyedMenu::pressedUp),
                              Control::bind(this, &statesKeyedMenu::pressedDown),
                              Control::bind(this, &statesKeyedMenu::pressedConfirm),
                              Control::bind(this, &statesKeyedMenu::pressedCancel));
        }
        menu->handleNewItem(
            lang::make<statesEntry>(std::vector<lang::Dynamic>{lang::Dynamic("ON"), lang::Dynamic("OFF")},
                                    Chosen::bind(this, &statesKeyedMenu::changed), "Sound: "));
        menu->handleNewItem(lang::make<statesEntry>(std::vector<lang::Dynamic>{lang::Dynamic("Start Game")},
                                                    Chosen::bind(this, &statesKeyedMenu::chosen), ""));
        menu->positionBox(arc::ArcG::width / 2.0, 100);
        add(menu);
        add(after);
        *journal = Journal();  // the value entry's call while it was built
    }

private:
    bool control(std::function<void()>& hook, const Box::Action Box::*action) {
        if (auto built = _built.lock(); built && built->isDestroyed()) ++journal->afterGone;
        statesRunOnce(hook);
        return ((*_box).*action)->triggered;
    }

    std::shared_ptr<Box>                       _box;
    std::weak_ptr<game::helpers::gui::MenuBox> _built;
};

/// The keyed menu in the game loop, the game's statics as its start leaves them: the game runs the screen as its
/// current state, or (`byHand`) the screen's only holder steps it after each frame as the game would, so that a row
/// can let go of it. The menu, its entries and its cursor are held here too, to be read after the screen has gone.
struct statesMenuRun {
    statesGameLoop                               loop;
    std::shared_ptr<statesKeyedMenu>             screen;
    std::weak_ptr<statesKeyedMenu>               watched;
    std::shared_ptr<Journal>                     journal;
    std::shared_ptr<game::helpers::gui::MenuBox> menu;
    std::shared_ptr<statesEntry>                 sound, start;
    std::shared_ptr<arc::ArcSprite>              cursor;
    std::weak_ptr<game::helpers::gui::MenuBox>   menuGone;
    bool                                         byHand;
    int                                          frames = 0;

    explicit statesMenuRun(bool byHand, bool gameControls = false) : byHand(byHand) {
        game::Reg::init();
        screen = lang::make<statesKeyedMenu>();
        screen->gameControls = gameControls;
        watched = screen;
        journal = screen->journal;
        if (byHand) {
            screen->create();
        } else {
            arc::ArcG::switchState(screen);
        }
        frame();
        menu = screen->menu;
        sound = std::static_pointer_cast<statesEntry>(menu->getValueAt(0));
        start = std::static_pointer_cast<statesEntry>(menu->getValueAt(1));
        cursor = menu->get__cursor();
        menuGone = menu;
    }
    void frame() {
        ++frames;
        loop.frame(17);
        if (byHand) {
            if (statesKeyedMenu* stepped = statesRaw(watched)) stepped->tryUpdate(1 / 60.0);
        }
    }
    /// The keys go down for one step, then up.
    void press(const std::vector<int>& codes) {
        loop.keys(codes, true);
        frame();
        loop.keys(codes, false);
    }
    /// The screen lets go of its menu, destroyed first when `destroyed`, and so does this run.
    void dropTheMenu(bool destroyed) {
        auto& own = statesRaw(watched)->menu;
        if (destroyed) own->destroy();
        statesRaw(watched)->remove(own);
        own = nullptr;
        menu = nullptr;
    }
};

constexpr int statesUp = arc::ArcKey::UP;
constexpr int statesMenuDown = arc::ArcKey::DOWN;
constexpr int statesRight = arc::ArcKey::RIGHT;
constexpr int statesJump = arc::ArcKey::C;

/// A control of the menu (`at`, at the press of `codes`) ends the menu, destroyed or dropped by its screen: a
/// destroyed menu asks no further control and chooses nothing; a dropped one finishes its update, which with Down
/// and the jump key chooses "Start Game", and goes after it.
void statesControlEndsTheMenu(std::function<void()> statesKeyedMenu::*at, const std::vector<int>& codes) {
    for (bool destroyed : {false, true}) {
        statesMenuRun run(false);
        (*run.screen).*at = [&] { run.dropTheMenu(destroyed); };
        run.press(codes);
        EXPECT_EQ(run.journal->afterGone, 0) << "no control asked of a destroyed menu, destroyed " << destroyed;
        EXPECT_EQ(run.journal->calls, destroyed ? 0 : 1)
            << "only a dropped menu goes on to choose, destroyed " << destroyed;
        EXPECT_TRUE(run.menuGone.expired()) << "the menu goes after its step, destroyed " << destroyed;
        EXPECT_EQ(run.loop.count("postUpdate"), run.frames) << "the step ran to its end";
    }
}

/// A control of the menu (`at`, at the press of `codes`, which move to "Start Game" and confirm) makes the screen's
/// only holder let it go: the screen finishes its step, its menu choosing "Start Game" and its member after the menu
/// updated, and goes after it.
void statesControlDropsTheScreen(std::function<void()> statesKeyedMenu::*at, const std::vector<int>& codes) {
    statesMenuRun run(true);
    auto          after = run.screen->after;
    (*run.screen).*at = [&] { run.screen = nullptr; };
    run.press(codes);
    EXPECT_TRUE(run.watched.expired()) << "let go once its step was over";
    EXPECT_EQ(run.menu->get__currentIndex(), 1);
    EXPECT_EQ(run.journal->calls, 1) << "the dropped screen's menu finishes its update";
    EXPECT_EQ(after->updates, 2) << "and the screen its step";
    EXPECT_EQ(run.journal->afterGone, 0);
}

/// The title menu's controls, bound to the control box, whose last owners (the screen and the game) let it go
/// before the menu's step: the keys `codes` are not heard; the menu's own reading of Right steps "Sound".
/// Every control bound to a screen that has gone answers no: the menu the screen let go of moves nowhere.
void statesScreenGoneBeforeTheMenu() {
    statesPresentation scene;
    auto               screen = statesMenu();
    auto               menu = screen->menu;
    screen->remove(menu);
    screen->up = screen->confirm = true;
    screen->destroy();
    screen = nullptr;
    menu->update(1 / 60.0);
    EXPECT_EQ(menu->get__currentIndex(), 0) << "the gone screen's up was not heard";
    menu->destroy();
}

void statesControlsGoneBeforeTheMenu(const std::vector<int>& codes) {
    statesMenuRun                            run(false, true);
    std::weak_ptr<game::helpers::ControlBox> box = game::helpers::ControlBox::get_instance();
    run.screen->letGoOfTheBox();
    game::helpers::ControlBox::staticInit();
    ASSERT_TRUE(box.expired());
    std::vector<int> pressed = codes;
    pressed.push_back(statesRight);
    run.press(pressed);
    EXPECT_EQ(run.menu->get__currentIndex(), 0) << "no move heard from the gone controls";
    EXPECT_EQ(run.sound->get__currentIndex(), 1) << "the menu read Right itself";
    EXPECT_EQ(run.journal->others, 1) << "and stepped the entry, which called its screen";
    EXPECT_EQ(run.journal->calls, 0) << "no confirm heard";
    EXPECT_EQ(run.screen->after->updates, 2) << "the screen's member after the menu had its turn";
}

std::vector<CallOutRow> statesKeyedMenuRows() {
    return {
        {"MenuBox::_pressedUp", Callee::DropsItsObject,
         [] {
             statesControlDropsTheScreen(&statesKeyedMenu::atUp, {statesUp, statesJump});
         }},
        {"MenuBox::_pressedUp", Callee::EndsItsCaller,
         [] {
             // Up is not pressed: the control that ended the menu answers no, and down would be asked next.
             statesControlEndsTheMenu(&statesKeyedMenu::atUp, {statesMenuDown, statesJump});
         }},
        {"MenuBox::_pressedUp", Callee::ObjectDroppedBefore, [] { statesControlsGoneBeforeTheMenu({statesUp}); }},
        {"MenuBox::_pressedDown", Callee::DestroysItsObject,
         [] {
             // The control's screen destroys itself, and its menu with it.
             statesMenuRun run(false);
             run.screen->atDown = [&] { run.screen->destroy(); };
             run.press({statesMenuDown, statesJump});
             EXPECT_EQ(run.journal->afterGone, 0) << "no control asked of a destroyed menu";
             EXPECT_EQ(run.journal->calls, 0);
             EXPECT_EQ(run.screen->after->updates, 1) << "the destroyed screen's step ended";
             EXPECT_EQ(run.loop.count("postUpdate"), run.frames) << "the game's step ran to its end";
         }},
        {"MenuBox::_pressedDown", Callee::DropsItsObject,
         [] {
             statesControlDropsTheScreen(&statesKeyedMenu::atDown, {statesMenuDown, statesJump});
         }},
        {"MenuBox::_pressedDown", Callee::ObjectDroppedBefore,
         [] { statesControlsGoneBeforeTheMenu({statesMenuDown}); }},
        {"MenuBox::_pressedConfirm", Callee::DropsItsObject,
         [] {
             statesControlDropsTheScreen(&statesKeyedMenu::atConfirm, {statesMenuDown, statesJump});
         }},
        {"MenuBox::_pressedConfirm", Callee::EndsItsCaller,
         [] {
             statesControlEndsTheMenu(&statesKeyedMenu::atConfirm, {statesMenuDown, statesJump});
         }},
        {"MenuBox::_pressedConfirm", Callee::ObjectDroppedBefore,
         [] {
             statesControlsGoneBeforeTheMenu({statesJump});
             statesScreenGoneBeforeTheMenu();
         }},
        {"MenuBox::update", Callee::DestroysItsObject,
         [] {
             // "Sound" steps on Right, and its call destroys the menu: the menu asks no further control, the screen
             // goes on.
             statesMenuRun run(false);
             run.screen->whenChanged = [&] { run.screen->menu->destroy(); };
             run.press({statesRight, statesJump});
             EXPECT_EQ(run.journal->others, 1) << "the entry's call, and no confirm after it";
             EXPECT_EQ(run.journal->afterGone, 0);
             EXPECT_EQ(run.screen->after->updates, 2) << "the screen's member after the menu had its turn";
         }},
        {"MenuBox::update", Callee::EndsItsCaller,
         [] {
             // "Sound" steps on Right, and its call ends the screen updating the menu: destroyed, with its menu, or
             // let go by its only holder, when it finishes its step, the menu's confirm included.
             for (bool destroyed : {false, true}) {
                 statesMenuRun run(!destroyed);
                 auto          after = run.screen->after;
                 run.screen->whenChanged = [&] {
                     if (destroyed) run.screen->destroy();
                     run.screen = nullptr;
                 };
                 run.press({statesRight, statesJump});
                 EXPECT_EQ(run.journal->others, destroyed ? 1 : 2)
                     << "the entry's call, and the confirm of a dropped screen's menu, destroyed " << destroyed;
                 EXPECT_EQ(run.journal->afterGone, 0) << destroyed;
                 EXPECT_EQ(after->updates, destroyed ? 1 : 2)
                     << "a destroyed screen's step ends, a dropped one's goes on, destroyed " << destroyed;
                 EXPECT_EQ(run.watched.expired(), !destroyed) << destroyed;
             }
         }},
        {"MenuBox::update", Callee::ObjectDroppedBefore,
         [] {
             statesControlsGoneBeforeTheMenu({statesUp, statesJump});
         }},
        {"MenuBox::kill", Callee::DestroysItsObject,
         [] {
             // Choosing "Start Game" kills the menu, as the character select does; "Sound" destroys itself when it is
             // killed, and the walk goes on to the rest.
             statesMenuRun run(false);
             run.screen->whenChosen = [&] { run.screen->menu->kill(); };
             run.sound->whenKilled = [&] { run.sound->destroy(); };
             run.press({statesMenuDown, statesJump});
             EXPECT_EQ(run.journal->calls, 1);
             EXPECT_FALSE(run.start->get_alive()) << "the next entry was killed";
             EXPECT_FALSE(run.cursor->get_alive());
             EXPECT_FALSE(run.menu->get_alive());
         }},
        {"MenuBox::kill", Callee::EndsItsCaller,
         [] {
             // The first entry's kill ends the menu: a destroyed menu kills nothing more, a dropped one finishes.
             for (bool destroyed : {false, true}) {
                 statesMenuRun run(false);
                 run.screen->whenChosen = [&] { run.screen->menu->kill(); };
                 run.sound->whenKilled = [&] { run.dropTheMenu(destroyed); };
                 run.press({statesMenuDown, statesJump});
                 EXPECT_EQ(run.journal->calls, 1) << destroyed;
                 EXPECT_EQ(run.start->get_alive(), destroyed)
                     << "only a dropped menu kills on, destroyed " << destroyed;
                 EXPECT_EQ(run.cursor->get_alive(), destroyed) << destroyed;
                 EXPECT_TRUE(run.menuGone.expired()) << "the menu goes after the step, destroyed " << destroyed;
             }
         }},
    };
}

std::vector<lifetime::NotApplicable> statesMenuLines() {
    const char* const neverCalled = "the menu stores its cancel control and never calls it";
    const char* const heldByTheMenu =
        "the menu holds each entry in its list and its cursor in its field until its destroy, and a new cursor "
        "destroys the old one, so nothing its kill reaches can lose its last owner without a destroy";
    std::vector<lifetime::NotApplicable> lines;
    for (Callee callee :
         {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        lines.push_back({"MenuBox::_pressedCancel", callee, neverCalled});
    }
    for (Callee callee : {Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
        lines.push_back({"MenuBox::kill", callee, heldByTheMenu});
    }
    return lines;
}

/// What the high-score entry or a summary goes on to when it has done: a screen whose method is called.
class statesFollowUp : public lang::Object, public statesCallee {
public:
    void done() { called(); }
};

/// A follow-up lambda that ends what calls it (`end`), then reads its own capture.
lang::Callback<void()> statesEnding(Journal& journal, std::function<void()> end) {
    return lang::detached([&journal, end, text = std::string(statesLongText)] {
        ++journal.calls;
        end();
        if (text != statesLongText) ++journal.afterGone;
    });
}

/// The rows of a screen's follow-up, called once the screen has done: `make` builds the screen with it, `finish`
/// has the screen call it. `member` is the follow-up's field, `dropping` what the row of a screen dropped from
/// inside it is named by.
template <class Fixture, class Screen, class Make>
std::vector<CallOutRow> statesFollowUpRows(const std::string& member, const std::string& dropping, Make make,
                                           std::function<void(Screen&)> finish) {
    return {
        {member, Callee::DestroysItsObject,
         [=] {
             // The follow-up destroys the screen that calls it, which clears the callback being called.
             Fixture                 scene;
             Journal                 journal;
             std::shared_ptr<Screen> screen;
             screen = make(statesEnding(journal, [&] { screen->destroy(); }));
             finish(*screen);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.afterGone, 0) << "the callback kept its captures for its call";
         }},
        {dropping, Callee::DropsItsObject,
         [=] {
             Fixture                 scene;
             Journal                 journal;
             std::shared_ptr<Screen> screen;
             screen = make(statesEnding(journal, [&] { screen = nullptr; }));
             std::weak_ptr<Screen> watched = screen;
             finish(*statesRaw(watched));
             EXPECT_TRUE(watched.expired());
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.afterGone, 0);
         }},
        {member, Callee::ObjectDroppedBefore,
         [=] {
             Fixture scene;
             auto    next = lang::make<statesFollowUp>();
             auto    screen = make(lang::Delegate<void()>::bind(next.get(), &statesFollowUp::done));
             next = nullptr;
             finish(*screen);  // reaches nothing
             screen->destroy();
         }},
    };
}

/// The follow-up ends the screen calling it, destroyed (the first of the rows) or dropped (the second).
std::function<void()> statesEndsTheScreen(const std::vector<CallOutRow>& followUps) {
    return [destroyed = followUps[0].run, dropped = followUps[1].run] {
        destroyed();
        dropped();
    };
}

/// The high-score entry after a finished game, with its follow-up: the game runs it as its current state, or
/// (`byHand`) the screen's only holder steps it after each frame as the game would, so that the follow-up can let
/// go of it. The initials are typed and stored through the window's events, and the frames run until the screen
/// shows "PRESS START"; `pressStart` then presses the jump key, whose step wraps the screen up.
struct statesScoreEntry {
    statesGameLoop                    loop;
    std::shared_ptr<game::ScoreState> screen;
    std::weak_ptr<game::ScoreState>   watched;
    bool                              byHand;
    int                               frames = 0;

    statesScoreEntry(const lang::Callback<void()>& done, bool byHand)
        : screen(lang::make<game::ScoreState>(100, 2, true, done)), watched(screen), byHand(byHand) {
        if (byHand) {
            screen->create();
        } else {
            arc::ArcG::switchState(screen);
        }
        frame();
        loop.type("ab");
        loop.keys({statesEnter}, true);
        loop.keys({statesEnter}, false);
        for (int i = 0; i < 300 && !game::ScoreStateTestAccess::finished(*screen); ++i) frame();
        EXPECT_TRUE(game::ScoreStateTestAccess::finished(*screen)) << "the entry was stored and the table shown";
    }
    void frame() {
        ++frames;
        loop.frame(17);
        if (byHand) {
            if (game::ScoreState* stepped = statesRaw(watched)) stepped->tryUpdate(1 / 60.0);
        }
    }
    void pressStart() {
        loop.keys({statesJump}, true);
        frame();
        loop.keys({statesJump}, false);
    }
    /// Every frame so far ran to its end.
    void expectFramesRan() { EXPECT_EQ(loop.count("postUpdate"), frames) << "every frame ran to its end"; }
};

/// The high-score entry's follow-up, bound to the screen that comes next.
lang::Callback<void()> statesNextScreen(statesTool& next) {
    return lang::Delegate<void()>::bind(&next, &statesTool::clicked);
}

std::vector<CallOutRow> statesWrapUpRows() {
    return {
        {"ScoreState::wrapUp", Callee::DestroysItsObject,
         [] {
             auto next = lang::make<statesTool>();
             next->whenCalled = [&] { next->destroy(); };
             statesScoreEntry entry(statesNextScreen(*next), false);
             entry.pressStart();
             EXPECT_EQ(next->journal.calls, 2) << "the follow-up ran to its end";
             EXPECT_EQ(next->journal.afterGone, 0);
             entry.expectFramesRan();
             EXPECT_EQ(arc::ArcG::get_state(), entry.screen) << "the screen stays until a follow-up switches";
         }},
        {"ScoreState::wrapUp", Callee::DropsItsObject,
         [] {
             auto                      next = lang::make<statesTool>();
             std::weak_ptr<statesTool> gone = next;
             next->whenCalled = [&] { next = nullptr; };
             statesScoreEntry entry(statesNextScreen(*next), false);
             entry.pressStart();
             EXPECT_TRUE(gone.expired()) << "let go once the step was over";
             entry.pressStart();  // reaches nothing
             entry.expectFramesRan();
         }},
        {"ScoreState::wrapUp", Callee::EndsItsCaller,
         [] {
             // The follow-up ends the screen wrapping up: the game's screen destroyed, or one its only holder drops.
             for (bool destroyed : {false, true}) {
                 Journal               journal;
                 std::function<void()> end;
                 statesScoreEntry      entry(statesEnding(journal, [&] { end(); }), !destroyed);
                 end = [&] {
                     if (destroyed) entry.screen->destroy();
                     entry.screen = nullptr;
                 };
                 entry.pressStart();
                 EXPECT_EQ(journal.calls, 1) << destroyed;
                 EXPECT_EQ(journal.afterGone, 0) << "the follow-up kept its captures, destroyed " << destroyed;
                 EXPECT_EQ(entry.watched.expired(), !destroyed) << "the game holds its destroyed screen";
                 if (destroyed) {
                     EXPECT_TRUE(entry.watched.lock()->isDestroyed());
                 }
                 entry.expectFramesRan();
             }
         }},
        {"ScoreState::wrapUp", Callee::ObjectDroppedBefore,
         [] {
             auto             next = lang::make<statesTool>();
             statesScoreEntry entry(statesNextScreen(*next), false);
             next = nullptr;
             entry.pressStart();
             entry.frame();
             entry.expectFramesRan();
             EXPECT_EQ(arc::ArcG::get_state(), entry.screen) << "no follow-up, and no switch of the screen's own";
         }},
    };
}

std::vector<CallOutRow> screenRows() {
    auto rows = statesFollowUpRows<statesGameLoop, game::ScoreState>(
        "ScoreState::_onDoneCallback", "ScoreState::_onDoneCallback",
        [](auto done) -> std::shared_ptr<game::ScoreState> { return lang::make<game::ScoreState>(100, 2, true, done); },
        [](game::ScoreState& screen) { screen.wrapUp(); });
    auto summaries = statesFollowUpRows<statesPresentation, game::substates::SummarySubState>(
        "SummarySubState::_cb", "SummarySubState::finishUp",
        [](auto done) {
            return std::static_pointer_cast<game::substates::SummarySubState>(
                lang::make<game::substates::LevelEndSubState>(nullptr, done, 100, 2));
        },
        [](game::substates::SummarySubState& summary) { summary.finishUp(nullptr); });
    rows.push_back({"ScoreState::_onDoneCallback", Callee::EndsItsCaller, statesEndsTheScreen(rows)});
    // The summary calls its follow-up from its finish: the field's rows are the finish's, and the other way round.
    std::vector<CallOutRow> more = {
        {"SummarySubState::finishUp", Callee::DestroysItsObject, summaries[0].run},
        {"SummarySubState::finishUp", Callee::ObjectDroppedBefore, summaries[2].run},
        {"SummarySubState::_cb", Callee::DropsItsObject, summaries[1].run},
        {"SummarySubState::_cb", Callee::EndsItsCaller, statesEndsTheScreen(summaries)},
        {"SummarySubState::finishUp", Callee::EndsItsCaller, statesEndsTheScreen(summaries)},
    };
    rows.insert(rows.end(), summaries.begin(), summaries.end());
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

std::vector<CallOutRow> statesRows() {
    std::vector<CallOutRow> rows;
    for (const auto& part :
         {machineRows(), subStateRows(), statesSubCallbackRows(false), statesSubCallbackRows(true), transitionRows(),
          statesLeavingRows(false), statesLeavingRows(true), statesEffectFinishRows(), actionRows(), buttonRows(),
          completionRows(), statesCompletionConsoleGoneRows(), menuRows(), statesKeyedMenuRows(), screenRows(),
          statesWrapUpRows()}) {
        rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
}

}  // namespace statestable

using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(States, CallOutTable, testing::ValuesIn(statestable::statesRows()), lifetime::rowName);

namespace statestable {

std::vector<lifetime::NotApplicable> statesLines() {
    std::vector<lifetime::NotApplicable> lines = completionLines();
    for (const auto& line : statesMenuLines()) lines.push_back(line);
    lines.push_back({"ArcFSMTransitionTable::poll", Callee::DestroysItsObject,
                     "the transition table has no destroy of its own: a condition can only make the machine let go of "
                     "it, which the DropsItsObject row does"});
    lines.push_back({"ArcTransitionableState::_onExit", Callee::EndsItsCaller,
                     "the screen calls its exit callback from its own transitionOut and finishTransOut, so ending "
                     "the caller is ending the screen, as the DestroysItsObject and DropsItsObject rows do"});
    return lines;
}

}  // namespace statestable

using lifetime::CallOutNotApplicable;
INSTANTIATE_TEST_SUITE_P(States, CallOutNotApplicable, testing::ValuesIn(statestable::statesLines()),
                         lifetime::lineName);
