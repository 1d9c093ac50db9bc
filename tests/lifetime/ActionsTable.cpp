// The call-out table of an action's evaluation: the inputs it reads in a frame of the real loop, each facing the
// four callees with the other inputs and actions of the frame around it.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arc/ArcG.h"
#include "arc/input/IArcInput.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionInput.h"
#include "arc/input/actions/ArcActionManager.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/actions/ArcInputDevice.h"
#include "arc/input/actions/ArcInputDeviceID.h"
#include "arc/system/LoopFixture.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "lifetime/CallOutTable.h"

namespace actiontable {

using lifetime::Callee;
using lifetime::CallOutRow;

/// A held button that an input watches: each read of its press state counts, and runs `onRead` once.
class Button : public arc::IArcInput {
public:
    mutable int                   reads = 0;
    mutable std::function<void()> onRead;

    bool get_justPressed() const override { return false; }
    bool get_pressed() const override {
        ++reads;
        if (auto act = std::exchange(onRead, nullptr)) act();
        return true;
    }
    bool get_released() const override { return false; }
    bool get_justReleased() const override { return false; }
};

/// The engine loop with an action manager as the game's control box sets it up: one set, active on every device,
/// with "jump" watching three buttons (its inputs, read from the last added to the first: the third, the second, the
/// first) and "shoot" watching a fourth, the rest of the frame.
struct Actions : looptest::LoopFixture {
    std::shared_ptr<arc::ArcActionManager>          manager = lang::make<arc::ArcActionManager>();
    std::shared_ptr<arc::ArcActionSet>              set = lang::make<arc::ArcActionSet>("game");
    std::shared_ptr<arc::ArcActionDigital>          jump = lang::make<arc::ArcActionDigital>("jump");
    std::weak_ptr<arc::ArcActionDigital>            watchedJump = jump;
    std::vector<std::shared_ptr<Button>>            buttons;
    std::vector<std::weak_ptr<arc::ArcActionInput>> inputs;
    std::shared_ptr<Button>                         shootButton = std::make_shared<Button>();

    Actions() {
        SetUp();
        arc::ArcG::inputs->add(manager);
        for (int i = 0; i < 3; ++i) {
            buttons.push_back(std::make_shared<Button>());
            jump->addInput(buttons.back(), 1);
            inputs.push_back(jump->inputs->back());
        }
        auto shoot = lang::make<arc::ArcActionDigital>("shoot");
        shoot->addInput(shootButton, 1);
        set->add(jump);
        set->add(shoot);
        manager->addSet(set);
        manager->activateSet(0, arc::ArcInputDevice::ALL, arc::ArcInputDeviceID::ALL);
    }
    ~Actions() override { TearDown(); }
    void TestBody() override {}
    using looptest::LoopFixture::frame;

    /// The reads of the three buttons of jump, in the order they were added.
    std::vector<int> reads() const { return {buttons[0]->reads, buttons[1]->reads, buttons[2]->reads}; }
};

/// A frame in which the second button's read does `act`; then a second frame. `first` and `second` are the reads of
/// jump's buttons after each frame.
CallOutRow checkRow(Callee callee, void (*act)(Actions&), const std::vector<int>& first,
                    const std::vector<int>& second) {
    return {"ArcAction::check", callee, [callee, act, first, second] {
                Actions a;
                a.buttons[1]->onRead = [&a, act] { act(a); };
                a.frame(17);
                EXPECT_EQ(a.reads(), first) << "each input of jump is read once in its frame";
                EXPECT_EQ(a.shootButton->reads, 1) << "the next action of the set is evaluated";
                if (callee == Callee::DropsItsObject) {
                    EXPECT_TRUE(a.inputs[1].expired()) << "freed once the frame ended";
                }
                a.frame(17);
                EXPECT_EQ(a.reads(), second) << "the inputs still listed are read in the next frame";
                EXPECT_EQ(a.shootButton->reads, 2);
            }};
}

void destroyInput(Actions& a) {
    a.inputs[1].lock()->destroy();
}
/// Taken out of the action, its only owner, without destroy.
void dropInput(Actions& a) {
    a.jump->remove(a.inputs[1].lock());
}

/// A set whose destroy logs its name and then runs a row's hook; it writes to itself after the hook, so a destroy
/// that went on in a freed set is a sanitizer report.
class HookedSet : public arc::ArcActionSet {
public:
    std::vector<std::string>*       log = nullptr;
    std::function<void(HookedSet&)> hook;
    int                             after = 0;

protected:
    void onDestroy() override {
        ArcActionSet::onDestroy();
        log->push_back(name);
        if (auto act = std::exchange(hook, nullptr)) act(*this);
        ++after;
    }
};

/// An action manager with three sets, which only it holds, destroyed by its owner outside any frame: whatever a set's
/// destroy lets go of is freed at once unless a guard holds it.
struct Sets {
    std::vector<std::string>               log;
    std::shared_ptr<arc::ArcActionManager> manager = lang::make<arc::ArcActionManager>();
    std::weak_ptr<arc::ArcActionManager>   watchedManager = manager;
    std::vector<std::weak_ptr<HookedSet>>  sets;

    Sets() {
        for (const char* name : {"menu", "game", "pause"}) {
            auto set = lang::make<HookedSet>(name);
            set->log = &log;
            manager->addSet(set);
            sets.push_back(set);
        }
    }
    HookedSet& at(std::size_t index) const { return *sets[index].lock(); }
    bool       allGone() const {
              return std::all_of(sets.begin(), sets.end(), [](const auto& set) { return set.expired(); });
    }
};

std::vector<CallOutRow> managerRows() {
    return {
        {"ArcActionManager::onDestroy", Callee::DropsItsObject,
         [] {
             // The second set's destroy takes it out of the manager, its only owner, without destroy.
             Sets s;
             s.at(1).hook = [&s](HookedSet& self) { s.manager->removeSet(self.self<arc::ArcActionSet>(), false); };
             s.manager->destroy();
             EXPECT_EQ(s.log, (std::vector<std::string>{"menu", "game", "pause"})) << "each destroyed once, in turn";
             EXPECT_TRUE(s.allGone()) << "let go once the destroy ended";
             EXPECT_TRUE(s.manager->sets.empty());
         }},
        {"ArcActionManager::onDestroy", Callee::EndsItsCaller,
         [] {
             // The second set's destroy makes the row, the manager's only owner, drop it.
             Sets s;
             s.at(1).hook = [&s](HookedSet&) { s.manager = nullptr; };
             arc::ArcActionManager* manager = s.manager.get();  // the row's only hold is the one the set lets go
             manager->destroy();
             EXPECT_EQ(s.log, (std::vector<std::string>{"menu", "game", "pause"}))
                 << "the dropped manager finishes its destroy";
             EXPECT_TRUE(s.watchedManager.expired());
             EXPECT_TRUE(s.allGone());
         }},
        {"ArcActionManager::onDestroy", Callee::ObjectDroppedBefore,
         [] {
             // The first set's destroy takes the third out of the manager, its only owner, before its turn.
             Sets s;
             s.at(0).hook = [&s](HookedSet&) { s.manager->removeSet(s.sets[2].lock(), false); };
             s.manager->destroy();
             EXPECT_EQ(s.log, (std::vector<std::string>{"menu", "game"})) << "no longer the manager's to destroy";
             EXPECT_TRUE(s.allGone());
         }},
    };
}

std::vector<lifetime::NotApplicable> lines() {
    return {{"ArcActionManager::onDestroy", Callee::DestroysItsObject,
             "the call is the set's own destroy, which runs once: a destroy from inside it does nothing"}};
}

std::vector<CallOutRow> rows() {
    return {
        checkRow(Callee::DestroysItsObject, destroyInput, {1, 1, 1}, {2, 1, 2}),
        checkRow(Callee::DropsItsObject, dropInput, {1, 1, 1}, {2, 1, 2}),
        {"ArcAction::check", Callee::ObjectDroppedBefore,
         [] {
             // The third button's read, which comes first, takes the second input out before its turn.
             Actions a;
             a.buttons[2]->onRead = [&a] { a.jump->remove(a.inputs[1].lock()); };
             a.frame(17);
             EXPECT_EQ(a.reads(), (std::vector<int>{1, 0, 1})) << "the others are read once, the one taken out not";
             EXPECT_TRUE(a.inputs[1].expired()) << "freed once the frame ended";
             EXPECT_TRUE(a.jump->triggered);
             EXPECT_EQ(a.shootButton->reads, 1);
         }},
        {"ArcAction::check", Callee::EndsItsCaller,
         [] {
             // The second button's read destroys jump, or makes its set drop it.
             for (bool destroyed : {true, false}) {
                 Actions a;
                 a.buttons[1]->onRead = [&a, destroyed] {
                     a.set->remove(a.jump, destroyed);
                     a.jump = nullptr;
                 };
                 a.frame(17);
                 // A destroyed action's evaluation ends at once; a dropped one reads its first input too.
                 EXPECT_EQ(a.reads(), (std::vector<int>{destroyed ? 0 : 1, 1, 1})) << destroyed;
                 EXPECT_TRUE(a.watchedJump.expired()) << "freed once the frame ended, destroyed " << destroyed;
                 EXPECT_EQ(a.shootButton->reads, 1) << "the next action of the set is evaluated";
                 a.frame(17);
                 EXPECT_EQ(a.shootButton->reads, 2);
             }
         }},
    };
}

}  // namespace actiontable

using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Actions, CallOutTable, testing::ValuesIn(actiontable::rows()), lifetime::rowName);
INSTANTIATE_TEST_SUITE_P(ActionSets, CallOutTable, testing::ValuesIn(actiontable::managerRows()), lifetime::rowName);
using lifetime::CallOutNotApplicable;
INSTANTIATE_TEST_SUITE_P(Actions, CallOutNotApplicable, testing::ValuesIn(actiontable::lines()), lifetime::lineName);
