// The call-out table of the input managers: a pad's departure told to the gamepad manager's listeners, through the
// platform's removal of its device or the manager's own removal of its gamepad, with a second pad staying on; and the
// input front end's walks over its managers, outside a frame.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/gamepad/GamepadFixture.h"
#include "arc/input/IArcInputManager.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "lang/Connection.h"
#include "lifetime/CallOutTable.h"
#include "support/VirtualGamepad.h"

namespace inputtable {

using arc::ArcGamepadManager;
using lifetime::Callee;
using lifetime::CallOutRow;

/// The gamepad tests' fixture, opened and closed by a row: a manager following the virtual pad `pad` (its gamepad
/// `gamepad`), and a second pad `stays` (its gamepad `staying`) that arrives after it.
class Pads : public GamepadFixture {
public:
    Pads() {
        SetUp();
        stays = std::make_unique<VirtualGamepad>("Staying Pad");
        app->pumpEvents();
        staying = manager->lastActive;
    }
    ~Pads() override { TearDown(); }
    void TestBody() override {}
    void TearDown() override {
        // The fixture's end destroys the manager it holds: a row may have let it go.
        if (!manager) manager = lang::make<ArcGamepadManager>();
        stays.reset();
        GamepadFixture::TearDown();
    }
    using GamepadFixture::app;
    using GamepadFixture::gamepad;
    using GamepadFixture::manager;
    using GamepadFixture::pad;

    std::unique_ptr<VirtualGamepad>  stays;
    std::shared_ptr<arc::ArcGamepad> staying;
};

/// How the first pad's gamepad leaves: its device taken out of the platform's list (the next event pump tells the
/// manager, which removes every gamepad following it), or the manager's removal of the gamepad by its id.
enum class Leaving { Device, ById };

/// What the first departure listener does when told of the first pad's gamepad.
enum class Act { None, DestroyEar, DropEar, DestroyManager, DropManager };

/// The pads with two departure listeners on the manager: the first belongs to `ear`, which the row alone holds, and
/// does `act` when told of the first pad's gamepad (with `Act::None` it belongs to an object dropped before); the
/// second counts what it is told in `journal.others`. The manager has a global dead zone, which each of its gamepads
/// reads through it.
struct Departure {
    static constexpr double          GLOBAL_DEAD_ZONE = 0.3;
    Pads                             pads;
    lifetime::Journal                journal;
    std::shared_ptr<arc::ArcBasic>   ear = lang::make<arc::ArcBasic>();
    std::weak_ptr<arc::ArcBasic>     earGone = ear;
    std::weak_ptr<ArcGamepadManager> managerGone = pads.manager;
    int                              earTold = 0;
    lang::Connection                 heard;
    lang::Connection                 counted;

    explicit Departure(Act act) {
        using Listener = ArcGamepadManager::GamepadSignal::Listener;
        heard = pads.manager->deviceDisconnected->connect(
            Listener::of(ear.get(), [this, act, o = ear.get()](const std::shared_ptr<arc::ArcGamepad>& left) {
                ++earTold;
                if (o->isDestroyed()) ++journal.afterGone;
                if (left == pads.gamepad && ++journal.calls == 1) does(act);
            }));
        counted = pads.manager->deviceDisconnected->connect(
            lang::detached([this](const std::shared_ptr<arc::ArcGamepad>&) { ++journal.others; }));
        if (act == Act::None) ear = nullptr;
        pads.manager->globalDeadZone = GLOBAL_DEAD_ZONE;
    }
    void does(Act act) {
        switch (act) {
            case Act::DestroyEar:
                ear->destroy();
                break;
            case Act::DropEar:
                ear = nullptr;
                break;
            case Act::DestroyManager:
                pads.manager->destroy();
                break;
            case Act::DropManager:
                pads.manager = nullptr;
                break;
            case Act::None:
                break;
        }
    }
    /// Through the manager's address, as the platform's listener holds it: the call may let the manager go.
    void leave(Leaving how) {
        ArcGamepadManager* manager = pads.manager.get();
        if (how == Leaving::ById) {
            manager->removeByID(pads.gamepad->id);
        } else {
            pads.pad->detach();
            pads.app->pumpEvents();
        }
    }
};

/// One departure whose first listener does `act`. The departing gamepad is destroyed whatever the listener did; a
/// destroyed manager destroyed the other gamepad too, a dropped one finished the removal and went after it, and a
/// manager that lives on follows the second pad, whose departure no longer reaches a listener whose object has gone.
void runDeparture(Leaving how, Act act) {
    Departure d(act);
    d.leave(how);
    EXPECT_EQ(d.journal.calls, act == Act::None ? 0 : 1);
    EXPECT_EQ(d.journal.afterGone, 0) << "no listener was called after its object had gone";
    EXPECT_EQ(d.journal.others, 1) << "the next listener is told of the departure";
    EXPECT_FALSE(d.pads.gamepad->connected) << "the departing gamepad is destroyed";
    if (!d.ear) {
        EXPECT_TRUE(d.earGone.expired()) << "a listener's object let go is freed once the call is over";
    }
    auto& manager = d.pads.manager;
    if (manager && manager->isDestroyed()) {
        EXPECT_FALSE(d.pads.staying->connected) << "the manager's destroy took the other gamepad";
        return;
    }
    if (!manager) {
        EXPECT_TRUE(d.managerGone.expired()) << "the dropped manager finished the removal and went after it";
        EXPECT_NE(d.pads.staying->get_deadZone(), Departure::GLOBAL_DEAD_ZONE)
            << "a gamepad held on reads its own dead zone, not its manager's, once the manager has gone";
        return;
    }
    EXPECT_EQ(manager->gamepadsByID()[d.pads.gamepad->id], nullptr);
    EXPECT_NE(manager->firstActive, d.pads.gamepad) << "the removal went on after the listeners";
    EXPECT_EQ(manager->lastActive, d.pads.staying);
    ASSERT_TRUE(d.pads.staying->connected);
    const int told = d.earTold;
    d.pads.stays->detach();
    d.pads.app->pumpEvents();
    EXPECT_FALSE(d.pads.staying->connected) << "the manager still follows its pads";
    EXPECT_EQ(d.journal.others, 2);
    EXPECT_EQ(d.earTold, d.ear && !d.ear->isDestroyed() ? told + 1 : told)
        << "a listener whose object has gone is told no more";
}

/// The four callees of one way of leaving.
std::vector<CallOutRow> departureRows(const char* member, Leaving how) {
    return {
        {member, Callee::DestroysItsObject, [how] { runDeparture(how, Act::DestroyEar); }},
        {member, Callee::DropsItsObject, [how] { runDeparture(how, Act::DropEar); }},
        {member, Callee::EndsItsCaller,
         [how] {
             runDeparture(how, Act::DestroyManager);
             runDeparture(how, Act::DropManager);
         }},
        {member, Callee::ObjectDroppedBefore, [how] { runDeparture(how, Act::None); }},
    };
}

// --- the front end's walks

/// A manager of the front end: each call of a walk counts in its journal, in `afterGone` once it is destroyed, and
/// the first runs `onCall`, after which the manager reads itself.
class Walked : public lang::Object, public arc::IArcInputManager {
public:
    lifetime::Journal*           journal = nullptr;
    bool                         isVictim = false;
    std::function<void(Walked&)> onCall;

    void reset() override { call(); }
    void update() override { call(); }
    void onFocus() override { call(); }
    void onFocusLost() override { call(); }

private:
    void call() {
        if (isDestroyed()) ++journal->afterGone;
        if (auto act = std::exchange(onCall, nullptr)) act(*this);
        ++(isVictim ? journal->calls : journal->others);
    }
    void onDestroy() override {}
};

/// The four walks of the front end.
using FrontEndWalk = void (arc::InputFrontEnd::*)();
constexpr FrontEndWalk FRONT_END_WALKS[] = {&arc::InputFrontEnd::update, &arc::InputFrontEnd::reset,
                                            &arc::InputFrontEnd::onFocus, &arc::InputFrontEnd::onFocusLost};

/// A front end that only the row holds, listing `first`, `victim` and `last`, which nothing else holds:
/// `journal.calls` counts the victim's calls, `journal.others` those of the other two.
struct Managers {
    lifetime::Journal                   journal;
    std::shared_ptr<arc::InputFrontEnd> inputs = lang::make<arc::InputFrontEnd>();
    std::weak_ptr<arc::InputFrontEnd>   inputsGone = inputs;
    std::weak_ptr<Walked>               first, victim, last;

    Managers() {
        for (std::weak_ptr<Walked>* slot : {&first, &victim, &last}) {
            auto manager = lang::make<Walked>();
            manager->journal = &journal;
            manager->isVictim = slot == &victim;
            inputs->list.push_back(manager);
            *slot = manager;
        }
    }
    /// The walk through the front end's address, as the loop calls it, outside a frame: a call may let the front
    /// end go.
    void walk(FrontEndWalk step) {
        arc::InputFrontEnd* raw = inputs.get();
        (raw->*step)();
    }
};

/// One case of a callee for each of the four walks: the first call of `at` runs `act`; then the walk made `calls`
/// calls of the victim and `others` of the other managers, and `check` holds. With `again`, a second walk follows,
/// in which the victim is not called.
void walkCase(std::weak_ptr<Walked> Managers::*at, void (*act)(Managers&), int calls, int others, bool again,
              void (*check)(Managers&) = nullptr) {
    for (FrontEndWalk step : FRONT_END_WALKS) {
        Managers m;
        (m.*at).lock()->onCall = [&m, act](Walked&) { act(m); };
        m.walk(step);
        EXPECT_EQ(m.journal.calls, calls);
        EXPECT_EQ(m.journal.others, others) << "the other managers had their call";
        EXPECT_EQ(m.journal.afterGone, 0) << "no manager was called once destroyed";
        if (check) check(m);
        if (!again) continue;
        m.walk(step);
        EXPECT_EQ(m.journal.calls, calls) << "the victim is called no more";
        EXPECT_EQ(m.journal.others, others + 2);
        EXPECT_EQ(m.journal.afterGone, 0);
    }
}

void victimGone(Managers& m) {
    EXPECT_TRUE(m.victim.expired()) << "freed once the walk was over";
}

std::vector<CallOutRow> frontEndRows() {
    constexpr const char* member = "InputFrontEnd::forEachManager";
    return {
        {member, Callee::DestroysItsObject,
         [] {
             walkCase(
                 &Managers::victim, [](Managers& m) { m.victim.lock()->destroy(); }, 1, 2, true);
         }},
        {member, Callee::DropsItsObject,
         [] {
             // Taken out of the list, its only owner: the manager after it is still called.
             walkCase(
                 &Managers::victim, [](Managers& m) { m.inputs->list.erase(m.inputs->list.begin() + 1); }, 1, 2, true,
                 victimGone);
         }},
        {member, Callee::EndsItsCaller,
         [] {
             // Destroyed, the front end ends its walk at once; its destroy destroyed every manager.
             walkCase(
                 &Managers::victim, [](Managers& m) { m.inputs->destroy(); }, 1, 1, false);
             // Let go by its only owner, it finishes its walk and goes after it, with its managers.
             walkCase(
                 &Managers::victim, [](Managers& m) { m.inputs = nullptr; }, 1, 2, false,
                 [](Managers& m) {
                     EXPECT_TRUE(m.inputsGone.expired());
                     EXPECT_TRUE(m.first.expired() && m.victim.expired() && m.last.expired());
                 });
         }},
        {member, Callee::ObjectDroppedBefore,
         [] {
             // The first manager's call takes itself and the victim out of the list before the victim's turn.
             walkCase(
                 &Managers::first,
                 [](Managers& m) { m.inputs->list.erase(m.inputs->list.begin(), m.inputs->list.begin() + 2); }, 0, 2,
                 false, victimGone);
         }},
    };
}

std::vector<CallOutRow> rows() {
    auto all = departureRows("ArcGamepadManager::removeGamepad", Leaving::Device);
    auto byID = departureRows("ArcGamepadManager::removeByID", Leaving::ById);
    auto walks = frontEndRows();
    all.insert(all.end(), byID.begin(), byID.end());
    all.insert(all.end(), walks.begin(), walks.end());
    return all;
}

/// The key manager's step: the keys it steps are the plain inputs it makes itself (`addKey`), whose update only
/// moves a state along, so no call of its walk runs user code.
std::vector<lifetime::NotApplicable> lines() {
    const char* engineOnly =
        "the key manager steps only the plain inputs it makes itself, whose update runs no user code";
    std::vector<lifetime::NotApplicable> lines;
    for (Callee callee :
         {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        lines.push_back({"ArcKeyManager::update", callee, engineOnly});
    }
    return lines;
}

}  // namespace inputtable

using lifetime::CallOutNotApplicable;
using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Input, CallOutTable, testing::ValuesIn(inputtable::rows()), lifetime::rowName);
INSTANTIATE_TEST_SUITE_P(Input, CallOutNotApplicable, testing::ValuesIn(inputtable::lines()), lifetime::lineName);
