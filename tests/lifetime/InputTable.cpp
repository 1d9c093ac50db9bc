// The call-out table of the gamepads: a pad's departure told to the manager's listeners, through the platform's
// removal of its device or the manager's own removal of its gamepad, with a second pad staying on.
#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/gamepad/GamepadFixture.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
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

std::vector<CallOutRow> rows() {
    auto all = departureRows("ArcGamepadManager::removeGamepad", Leaving::Device);
    auto byID = departureRows("ArcGamepadManager::removeByID", Leaving::ById);
    all.insert(all.end(), byID.begin(), byID.end());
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
