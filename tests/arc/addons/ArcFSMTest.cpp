#include "arc/addons/util/ArcFSM.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arc/addons/util/ArcFSMStack.h"
#include "lang/Error.h"

using namespace arc;

namespace {

struct Owner : lang::Object {
    std::vector<std::string> log;
    bool                     goT = false, goS = false, goU = false;
    bool                     toT(lang::Object*) { return goT; }
    bool                     toS(lang::Object*) { return goS; }
    bool                     toU(lang::Object*) { return goU; }
};

Owner& of(lang::Object* owner) {
    return *static_cast<Owner*>(owner);
}

/// A state that logs every call with its class letter.
template <char Letter>
struct Logged : ArcFSMState {
    std::string tag = std::string(1, Letter);
    void        enter(lang::Object* owner, ArcFSM& fsm) override {
        of(owner).log.push_back("enter " + tag + " " + num(fsm.age));
    }
    void update(double, lang::Object* owner, ArcFSM& fsm) override {
        of(owner).log.push_back("update " + tag + " " + num(fsm.age));
    }
    void               exit(lang::Object* owner) override { of(owner).log.push_back("exit " + tag); }
    void               onDestroy() override { ++destroyed; }
    int                destroyed = 0;
    static std::string num(double v) { return std::to_string(static_cast<int>(v * 1000)); }
};

struct S : Logged<'S'> {
    static constexpr const char* CLASS_NAME = "test.S";
};
struct T : Logged<'T'> {
    static constexpr const char* CLASS_NAME = "test.T";
};
struct U : Logged<'U'> {
    static constexpr const char* CLASS_NAME = "test.U";
};

using Condition = ArcFSMTransition::Condition;

struct Machines : testing::Test {
    /// Owners are shared, as the program's are: a machine and its conditions follow them weakly.
    std::shared_ptr<Owner>  held = lang::make<Owner>();
    Owner&                  owner = *held;
    std::shared_ptr<ArcFSM> fsm = lang::make<ArcFSM>(&owner);
    Condition               toT = Condition::bind(&owner, &Owner::toT);
    Condition               toS = Condition::bind(&owner, &Owner::toS);
    Condition               toU = Condition::bind(&owner, &Owner::toU);
    void                    TearDown() override { fsm->destroy(); }
};

}  // namespace

TEST_F(Machines, TheStartStateEntersOnTheFirstUpdateWithoutRunning) {
    fsm->transitions->start<S>();
    fsm->update(0.5);
    fsm->update(0.016);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enter S 0", "update S 16"}));
}

TEST_F(Machines, TheFirstFiringTransitionInTableOrderWins) {
    fsm->transitions->add<S, U>(toU).addGlobal<T>(toT).add<S, T>(toT).start<S>();
    fsm->update(0);
    owner.goT = owner.goU = true;
    fsm->update(0);
    EXPECT_EQ(fsm->stateClass, &lang::Class::of<U>());
    owner.log.clear();
    owner.goU = false;
    fsm->update(0.1);  // U runs, then the global transition to T fires
    EXPECT_EQ(owner.log, (std::vector<std::string>{"update U 100", "exit U", "enter T 0"}));
}

TEST_F(Machines, StateObjectsArePooledPerClass) {
    fsm->transitions->add<S, T>(toT).add<T, S>(toS).start<S>();
    fsm->update(0);
    auto firstS = std::dynamic_pointer_cast<S>(fsm->get_state());
    owner.goT = true;
    fsm->update(0);
    owner.goT = false;
    owner.goS = true;
    fsm->update(0);
    EXPECT_EQ(fsm->get_state(), firstS);
    EXPECT_EQ(firstS->destroyed, 1);
}

TEST_F(Machines, SameClassStatesAndSelfTransitionsChangeNothing) {
    fsm->transitions->add<S, S>(toS).start<S>();
    fsm->update(0);
    auto first = fsm->get_state();
    EXPECT_NE(fsm->set_state(lang::make<S>()), nullptr);
    EXPECT_EQ(fsm->get_state(), first);
    owner.goS = true;
    owner.log.clear();
    fsm->update(0.25);
    fsm->update(0.25);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"update S 250", "update S 500"}));
}

TEST_F(Machines, RemovedTransitionsFromTheCurrentStateWaitUntilItIsLeft) {
    fsm->transitions->add<S, T>(toT).add<S, U>(toU).addGlobal<S>(toS).start<S>();
    fsm->update(0);
    fsm->transitions->remove(&lang::Class::of<S>(), nullptr, Condition());
    EXPECT_FALSE(fsm->transitions->hasTransition(&lang::Class::of<S>(), nullptr, Condition()));
    owner.goT = true;
    fsm->update(0);  // still fires
    EXPECT_EQ(fsm->stateClass, &lang::Class::of<T>());
    owner.goT = false;
    fsm->update(0);  // polled in T: the marked ones go
    EXPECT_EQ(fsm->transitions->size(), 1u);
    fsm->transitions->add<S, T>(toT);
    EXPECT_EQ(fsm->transitions->size(), 2u);
}

TEST_F(Machines, ReplaceRewiresBothEnds) {
    auto& table = *fsm->transitions;
    table.add<S, U>(toU).add<U, S>(toS).start<S>();
    table.replace(&lang::Class::of<S>(), &lang::Class::of<T>());
    EXPECT_TRUE(table.hasTransition(&lang::Class::of<T>(), &lang::Class::of<U>(), toU));
    EXPECT_TRUE(table.hasTransition(&lang::Class::of<U>(), &lang::Class::of<T>(), toS));
    EXPECT_FALSE(table.hasTransition(&lang::Class::of<S>(), &lang::Class::of<U>(), toU));
    table.replace(&lang::Class::of<T>(), &lang::Class::of<T>());  // returns at once instead of looping
    fsm->update(0);                                               // enters the start state S
    fsm->update(0);  // drops the old U to S; the old S to U waits while S is current
    EXPECT_EQ(table.size(), 3u);
}

// Under the sanitizer a transition freed in the middle of the poll that let it go fails this.
TEST_F(Machines, AConditionThatMakesTheTableLetGoOfItsTransitionEndsThePollWithIt) {
    auto& table = *fsm->transitions;
    int   asked = 0;
    table.addGlobal<T>(Condition(lang::detached([&table, &asked](lang::Object*) {
        ++asked;
        table.remove(nullptr, &lang::Class::of<T>(), Condition());
        table.poll(&lang::Class::of<S>(), nullptr);  // drops the marked transition: it is not from S
        return true;
    })));
    EXPECT_EQ(table.poll(&lang::Class::of<S>(), &owner), &lang::Class::of<T>());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(table.size(), 0u);
}

// A nested poll lets go of a transition listed before the one being asked: the transitions after it still get
// their turn.
TEST_F(Machines, AConditionThatMakesTheTableLetGoOfAnEarlierTransitionSkipsNoLaterOne) {
    auto& table = *fsm->transitions;
    bool  asked = false;
    table.add<T, U>(toU);
    table.add<S, U>(Condition(lang::detached([&table, &asked](lang::Object*) {
        if (asked) return false;
        asked = true;
        table.remove(&lang::Class::of<T>(), &lang::Class::of<U>(), Condition());
        table.poll(&lang::Class::of<S>(), nullptr);  // drops the marked transition: it is not from S
        return false;
    })));
    table.add<S, T>(Condition([](lang::Object*) { return true; }));
    EXPECT_EQ(table.poll(&lang::Class::of<S>(), &owner), &lang::Class::of<T>());
    EXPECT_EQ(table.size(), 2u);
}

namespace {

/// A state whose update replaces it by a T and then tells whether it is still itself.
struct Replacing : ArcFSMState {
    static constexpr const char* CLASS_NAME = "test.Replacing";
    bool*                        itself = nullptr;
    void                         update(double, lang::Object*, ArcFSM& machine) override {
        machine.set_state(lang::make<T>());
        *itself = !weak_from_this().expired();
    }
};

}  // namespace

// The machine holds the state it runs, beyond what the step keeps: a state that replaces itself is still itself
// (its weak references, `self()`) to the end of its update.
TEST_F(Machines, AStateThatItsOwnUpdateReplacesIsItselfToTheEndOfTheUpdate) {
    const lang::Class&         next = lang::Class::of<T>();
    bool                       itself = false;
    auto                       replacing = lang::make<Replacing>();
    std::weak_ptr<ArcFSMState> watched = replacing;
    replacing->itself = &itself;
    fsm->set_state(std::move(replacing));
    fsm->update(0);
    EXPECT_TRUE(itself);
    EXPECT_TRUE(watched.expired()) << "let go once its update returned";
    EXPECT_EQ(fsm->stateClass, &next);
}

TEST_F(Machines, TransitionsWithoutTargetOrConditionAreRefused) {
    EXPECT_THROW(fsm->transitions->add(&lang::Class::of<S>(), nullptr, toT), lang::Error);
    EXPECT_THROW(fsm->transitions->addGlobal(&lang::Class::of<T>(), Condition()), lang::Error);
    EXPECT_THROW(fsm->transitions->replace(&lang::Class::of<S>(), nullptr), lang::Error);
    EXPECT_EQ(fsm->transitions->size(), 0u);
}

TEST_F(Machines, DestroyExitsOnceAndStopsUpdates) {
    fsm->transitions->start<S>();
    fsm->update(0);
    fsm->destroy();
    fsm->update(1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enter S 0", "exit S"}));
}

TEST_F(Machines, ChangingTheOwnerReentersTheState) {
    fsm->transitions->start<S>();
    fsm->update(0);
    fsm->update(0.5);
    auto   otherHeld = lang::make<Owner>();
    Owner& other = *otherHeld;
    fsm->set_owner(&other);
    EXPECT_EQ(owner.log.back(), "exit S");
    EXPECT_EQ(other.log, (std::vector<std::string>{"enter S 0"}));
    fsm->set_owner(nullptr);
}

TEST_F(Machines, AnOwnerThatNoSharedOwnerHoldsIsRefusedBeforeTheStateExits) {
    fsm->transitions->start<S>();
    fsm->update(0);
    Owner unheld;
    try {
        fsm->set_owner(&unheld);
        FAIL() << "no throw";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "A machine's owner must be held by a shared owner");
    }
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enter S 0"}));
    EXPECT_TRUE(unheld.log.empty());
}

namespace {

/// A state that runs a test's code when it enters.
struct Starting : ArcFSMState {
    static constexpr const char* CLASS_NAME = "test.Starting";
    std::function<void(ArcFSM&)> onEnter;
    void                         enter(lang::Object*, ArcFSM& fsm) override { onEnter(fsm); }
};

}  // namespace

TEST(ArcFSMStart, TheStateGivenToTheMachineEntersAWholeMachine) {
    struct Case {
        const char*                        what;
        std::function<void(ArcFSM&)>       enter;
        std::function<bool(const ArcFSM&)> holds;
    };
    const std::vector<Case> cases = {
        {"the enter finds the transition table", [](ArcFSM& fsm) { fsm.transitions->start<Starting>(); },
         [](const ArcFSM& fsm) {
             return fsm.transitions && fsm.transitions->poll(nullptr, nullptr) == &lang::Class::of<Starting>();
         }},
        {"a type the enter sets stays", [](ArcFSM& fsm) { fsm.type = 4; },
         [](const ArcFSM& fsm) { return fsm.type == 4; }},
        {"a machine the enter destroys keeps no table", [](ArcFSM& fsm) { fsm.destroy(); },
         [](const ArcFSM& fsm) { return fsm.transitions == nullptr; }},
    };
    for (const Case& c : cases) {
        auto owner = lang::make<Owner>();
        auto first = lang::make<Starting>();
        first->onEnter = c.enter;
        auto fsm = lang::make<ArcFSM>(owner.get(), first);
        EXPECT_TRUE(c.holds(*fsm)) << c.what;
        fsm->destroy();
    }
}

namespace {

struct Run : ArcFSMState {
    static constexpr const char* CLASS_NAME = "test.Run";
};

/// A machine that logs its name when it runs.
std::shared_ptr<ArcFSM> named(const std::string& name, int type, std::vector<std::string>& log,
                              std::function<void()> also = nullptr) {
    auto fsm = lang::make<ArcFSM>();
    fsm->name = name;
    fsm->type = type;
    fsm->transitions->addGlobal<Run>(Condition(lang::detached([&log, name, also](lang::Object*) {
        log.push_back(name);
        if (also) also();
        return false;
    })));
    return fsm;
}

}  // namespace

TEST(ArcFSMStack, ChangesApplyAtTheNextUpdateAndLocksLastOnePass) {
    std::vector<std::string> log;
    auto                     stack = lang::make<ArcFSMStack>();
    stack->push(named("A", 1, log, [&] { stack->lock("B"); }));
    stack->push(named("B", 2, log));
    stack->push(named("C", 3, log));
    EXPECT_TRUE(stack->get_isEmpty());
    stack->update(0);
    EXPECT_FALSE(stack->get_isEmpty());
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
    log.clear();
    stack->lockType(2);
    stack->update(0);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));  // B locked by name, B and C by type bit 2
    log.clear();
    ArcFSMStackSignal::globalLock(1);
    stack->update(0);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    stack->destroy();
}

TEST(ArcFSMStack, PopLocksTheNameAndDestroysTheMachine) {
    std::vector<std::string> log;
    auto                     stack = lang::make<ArcFSMStack>();
    auto                     first = named("A", 0, log);
    stack->push(first);
    stack->push(named("A", 0, log));
    stack->update(0);
    log.clear();
    auto popped = stack->pop();
    EXPECT_EQ(popped->transitions, nullptr);
    stack->update(0);
    EXPECT_EQ(log, (std::vector<std::string>{}));  // the other "A" is skipped for that pass
    stack->update(0);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    EXPECT_EQ(lang::make<ArcFSMStack>()->pop(), nullptr);
    stack->destroy();
}

TEST(ArcFSMStack, ADroppedStackLeavesNoListenerBehind) {
    std::vector<std::string> log;
    {
        auto stack = lang::make<ArcFSMStack>();
        stack->push(named("A", 1, log));
    }
    // Would reach the freed stack (an AddressSanitizer failure) if it were still listening.
    ArcFSMStackSignal::globalLock(1);
}

namespace {

/// A state that ends its machine from inside its own update and, when asked, lets go of the only hold on it.
struct Ending : ArcFSMState {
    static constexpr const char*           CLASS_NAME = "test.Ending";
    static inline std::shared_ptr<ArcFSM>* holder = nullptr;
    int                                    updates = 0;
    void                                   update(double, lang::Object*, ArcFSM& fsm) override {
        fsm.destroy();
        if (holder) holder->reset();
        ++updates;  // the state and the machine are still there for the rest of the call
    }
};

}  // namespace

TEST(ArcFSMEnd, AStateMayDestroyItsMachineAndDropItFromItsOwnUpdate) {
    for (bool dropped : {false, true}) {
        auto owner = lang::make<Owner>();
        auto fsm = lang::make<ArcFSM>(owner.get());
        fsm->transitions->start<Ending>();
        fsm->update(0);
        std::weak_ptr<ArcFSMState> state = fsm->get_state();
        std::weak_ptr<ArcFSM>      machine = fsm;
        ASSERT_FALSE(state.expired());
        Ending::holder = dropped ? &fsm : nullptr;
        fsm->update(0);
        Ending::holder = nullptr;
        EXPECT_TRUE(state.expired()) << "the destroyed machine let go of its state, dropped " << dropped;
        EXPECT_EQ(machine.expired(), dropped);
    }
}
