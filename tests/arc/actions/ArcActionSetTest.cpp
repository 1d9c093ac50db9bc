/*
 * Checks a single ArcActionSet without a manager: how it sorts actions into its digital and analog
 * lists, removes them, writes and reads JSON, and attaches Steam inputs. The later tests use the
 * input fixture and call update() on the set by hand after each step(), because nothing else
 * drives it. They show that the active flag gates evaluation and that a callback may change the
 * lists while the set walks them.
 */
#include "arc/input/actions/ArcActionSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "ActionFixture.h"
#include "arc/input/actions/ArcActionAnalog.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionInput.h"
#include "arc/input/keyboard/ArcKey.h"

namespace {

using arc::ArcActionAnalog;
using arc::ArcActionDigital;
using arc::ArcActionSet;
using lang::make;
using Json = nlohmann::ordered_json;

TEST(ArcActionSet, ActionsGoToTheListOfTheirKindOnce) {
    auto set = make<ArcActionSet>("menu");
    // A set made on its own starts active. It is the manager's addSet that turns it off until it
    // is selected.
    EXPECT_TRUE(set->active);
    auto confirm = make<ArcActionDigital>("confirm");
    auto point = make<ArcActionAnalog>("point");
    EXPECT_TRUE(set->add(confirm));
    // The same object is refused the second time, which leaves one entry in the digital list.
    EXPECT_FALSE(set->add(confirm));
    EXPECT_TRUE(set->add(point));
    EXPECT_EQ(set->digitalActions->size(), 1u);
    EXPECT_EQ(set->analogActions->size(), 1u);
}

TEST(ArcActionSet, RemoveDestroysUnlessToldNotTo) {
    auto set = make<ArcActionSet>("menu");
    auto confirm = make<ArcActionDigital>("confirm")->addKey(arc::ArcKey::ENTER, 2);
    auto cancel = make<ArcActionDigital>("cancel")->addKey(arc::ArcKey::ESCAPE, 2);
    set->add(confirm);
    set->add(cancel);
    // An action that the set does not hold gives false and leaves the set alone.
    EXPECT_FALSE(set->remove(make<ArcActionDigital>("other")));
    EXPECT_TRUE(set->remove(confirm, false));
    // With false as the second argument the action only leaves the list and keeps its inputs, so
    // it can be added elsewhere. Without it the action is destroyed and its inputs optional is
    // emptied.
    EXPECT_TRUE(confirm->inputs.has_value()) << "kept usable";
    EXPECT_TRUE(set->remove(cancel));
    EXPECT_FALSE(cancel->inputs.has_value()) << "destroyed";
}

TEST(ArcActionSet, WritesItselfAsTabIndentedJson) {
    auto set = make<ArcActionSet>("menu");
    set->add(make<ArcActionDigital>("confirm"));
    // This form differs from the manager's export: each action is an object with handle, name and
    // type, digital actions come before analog ones, and the active flag is written. It is not the
    // form that fromJson is given in these tests.
    EXPECT_EQ(set->toJson(),
              "{\n\t\"name\": \"menu\",\n\t\"digitalActions\": [\n\t\t{\n\t\t\t\"steamHandle\": -1,\n\t\t\t\"name\": "
              "\"confirm\",\n\t\t\t\"type\": 0\n\t\t}\n\t],\n\t\"analogActions\": [],\n\t\"active\": true\n}");
}

TEST(ArcActionSet, IsRebuiltFromTheManagersRecordForm) {
    int  calls = 0;
    auto callback =
        ArcActionDigital::Callback(lang::detached([&](const std::shared_ptr<ArcActionDigital>&) { ++calls; }));
    // The record lists actions by name only, so behaviour has to come from outside: the callback
    // passed here is given to the digital actions, and the last argument serves the analog ones.
    auto set = ArcActionSet::fromJson(
        Json::parse(R"({"name": "menu", "analogActions": [], "digitalActions": ["confirm", "cancel"]})"), callback,
        nullptr);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->name, "menu");
    ASSERT_EQ(set->digitalActions->size(), 2u);
    EXPECT_EQ((*set->digitalActions)[0]->name, "confirm");
    EXPECT_EQ((*set->digitalActions)[1]->name, "cancel");
    EXPECT_TRUE((*set->digitalActions)[1]->callback == callback);
    EXPECT_TRUE(set->analogActions->empty());
}

// A record is refused as a whole when its name is missing or null, when it is not an object, or
// when an action list has another type. No half-filled set comes back.
TEST(ArcActionSet, RecordsWithoutANameOrWithListsThatAreNotListsGiveNoSet) {
    for (const char* text :
         {R"({"digitalActions": ["confirm"]})", R"({"name": null})", R"(null)", R"([1, 2])",
          R"({"name": "menu", "digitalActions": "confirm"})", R"({"name": "menu", "analogActions": {"a": 1}})"}) {
        EXPECT_EQ(ArcActionSet::fromJson(Json::parse(text), nullptr, nullptr), nullptr) << text;
    }
    // Values that are not strings but can be written as text are accepted as names, so 7 becomes
    // "7" and true becomes "true". A missing action list is no error either.
    auto numbers =
        ArcActionSet::fromJson(Json::parse(R"({"name": 7, "digitalActions": [1.5, true]})"), nullptr, nullptr);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->name, "7");
    EXPECT_EQ((*numbers->digitalActions)[0]->name, "1.5");
    EXPECT_EQ((*numbers->digitalActions)[1]->name, "true");
}

TEST(ArcActionSet, SteamAttachmentChangesNothingWhileNoActionHasAHandle) {
    auto set = make<ArcActionSet>("menu");
    set->add(make<ArcActionDigital>("confirm"));
    // A new action has the handle -1, which means no Steam action, so attaching adds no input to
    // it.
    set->attachSteamController(0);
    EXPECT_TRUE((*set->digitalActions)[0]->inputs->empty());
}

TEST(ArcActionSet, SteamAttachmentAddsOneInputPerHandledActionAndDetachRemovesIt) {
    auto set = make<ArcActionSet>("menu");
    auto confirm = make<ArcActionDigital>("confirm");
    confirm->steamHandle = 4;
    set->add(confirm);
    set->attachSteamController(1);
    // Attaching the same controller again must not double the input, or one action would read the
    // same source twice.
    set->attachSteamController(1);
    ASSERT_EQ(confirm->inputs->size(), 1u);
    EXPECT_EQ(confirm->inputs->front()->device, arc::ArcInputDevice::STEAM_CONTROLLER);
    EXPECT_EQ(confirm->inputs->front()->deviceID, 1);
    // Passing false detaches: the input for controller 1 is taken off again.
    set->attachSteamController(1, false);
    EXPECT_TRUE(confirm->inputs->empty());
}

using ArcActionSetSteps = ActionFixture;

TEST_F(ArcActionSetSteps, AnInactiveSetLeavesItsActionsAlone) {
    auto set = make<ArcActionSet>("gameplay");
    auto jump = make<ArcActionDigital>("jump")->addKey(arc::ArcKey::X, 1);
    set->add(jump);
    key(arc::ArcKey::X, true);
    step();
    set->update();
    EXPECT_TRUE(jump->triggered);
    // The key is released after the set goes inactive. An evaluation would now turn triggered to
    // false, so the value that stays true shows that none took place.
    set->active = false;
    key(arc::ArcKey::X, false);
    step();
    set->update();
    EXPECT_TRUE(jump->triggered) << "not evaluated, so still the old answer";
}

TEST_F(ArcActionSetSteps, AnActionTakenOutByAnEarlierCallbackIsNotUpdatedAndNothingBreaks) {
    auto set = make<ArcActionSet>("gameplay");
    auto second = make<ArcActionDigital>("second")->addKey(arc::ArcKey::X, 1);
    // Empties the set during its own update. Declaring second before first lets the callback
    // capture it, and adding first ahead of second makes the callback run before second has its
    // turn.
    auto first = make<ArcActionDigital>("first", lang::detached([&](const std::shared_ptr<ArcActionDigital>& self) {
                                            set->remove(self);
                                            set->remove(second);
                                        }));
    first->addKey(arc::ArcKey::X, 1);
    set->add(first);
    set->add(second);
    key(arc::ArcKey::X, true);
    step();
    set->update();
    EXPECT_TRUE(set->digitalActions->empty());
    EXPECT_FALSE(second->triggered);
    EXPECT_FALSE(first->inputs.has_value()) << "removed with destroy";
}

}  // namespace
