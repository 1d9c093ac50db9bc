/*
 * Checks the frame cache and the input list that digital actions share through ArcAction. The
 * fixture's step() moves the game on one frame; the first check() in a frame evaluates the inputs,
 * and later ones repeat that answer. A counting input shows how often this happens, and the other
 * tests cover adding, removing and destroying inputs, and names.
 */
#include "arc/input/actions/ArcAction.h"

#include <gtest/gtest.h>

#include <memory>

#include "ActionFixture.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionInputDigitalKeyboard.h"
#include "arc/input/keyboard/ArcKey.h"

namespace {

using arc::ArcActionDigital;
using arc::ArcKey;
using lang::make;

/// An input that counts its evaluations and answers as told.
class CountingInput : public arc::ArcActionInput {
public:
    static constexpr const char* CLASS_NAME = "test.CountingInput";
    // Updates and checks are counted apart, so a test can tell an input that was never touched
    // from one that was asked and said no.
    int                          updates = 0;
    int                          checks = 0;
    bool                         answer = false;
    void                         update() override { ++updates; }
    bool                         check(arc::ArcAction&) override {
        ++checks;
        return answer;
    }
};

using ArcActionFrames = ActionFixture;

TEST_F(ArcActionFrames, AnActionIsEvaluatedOncePerFrameAndLaterChecksAnswerFromTheCache) {
    int  calls = 0;
    auto action =
        make<ArcActionDigital>("jump", lang::detached([&](const std::shared_ptr<ArcActionDigital>&) { ++calls; }));
    auto input = make<CountingInput>();
    input->answer = true;
    action->addGenericInput(input);
    step();
    EXPECT_TRUE(action->check());
    // The input would now say no, but the answer of this frame is already fixed. The counts stay
    // at one update and one check, while the callback has run for both true answers.
    input->answer = false;
    EXPECT_TRUE(action->check()) << "the same frame answers from the cache";
    EXPECT_EQ(input->updates, 1);
    EXPECT_EQ(input->checks, 1);
    EXPECT_EQ(calls, 2) << "the callback runs with every true answer, cached ones too";
    step();
    EXPECT_FALSE(action->check());
    EXPECT_FALSE(action->triggered);
    EXPECT_EQ(input->updates, 2);
}

TEST_F(ArcActionFrames, AJustPressedKeyTriggersInExactlyOneStepHoweverOftenItIsAsked) {
    // Trigger 2 matches only the step in which the key goes down. In steps two to four Z is merely
    // held, so nine of the twelve asks give false.
    auto action = make<ArcActionDigital>("fire")->addKey(ArcKey::Z, 2);
    int  triggered = 0;
    key(ArcKey::Z, true);
    for (int i = 0; i < 4; ++i) {
        step();
        for (int ask = 0; ask < 3; ++ask) triggered += action->check() ? 1 : 0;
    }
    EXPECT_EQ(triggered, 3) << "three asks in the one step where Z was just pressed";
}

TEST_F(ArcActionFrames, WhileTheTicksStillEqualTheStartTimestampNothingIsEvaluated) {
    auto action = make<ArcActionDigital>("idle");
    auto input = make<CountingInput>();
    input->answer = true;
    action->addGenericInput(input);
    // A new action's timestamp equals these ticks, so the action takes the frame as already
    // evaluated and returns its initial false without touching the input.
    game->ticks = 0;
    EXPECT_FALSE(action->check());
    EXPECT_EQ(input->updates, 0);
}

TEST_F(ArcActionFrames, EveryInputIsVisitedLastAddedFirstEvenAfterAMatch) {
    auto action = make<ArcActionDigital>("any");
    auto first = make<CountingInput>();
    auto second = make<CountingInput>();
    second->answer = true;
    action->addGenericInput(first);
    action->addGenericInput(second);
    step();
    EXPECT_TRUE(action->check());
    // The match comes from second, so a walk that stopped there would leave this count at 0.
    EXPECT_EQ(first->checks, 1);
}

TEST_F(ArcActionFrames, AnInputDestroyedFromOutsideLeavesAtTheNextEvaluationUnread) {
    auto action = make<ArcActionDigital>("any");
    auto input = make<CountingInput>();
    input->answer = true;
    action->addGenericInput(input);
    // The action is not told about this. It finds the destroyed input at its next evaluation and
    // drops it from the list before any update or check.
    input->destroy();
    step();
    EXPECT_FALSE(action->check());
    EXPECT_EQ(input->updates, 0);
    EXPECT_TRUE(action->inputs->empty());
}

TEST_F(ArcActionFrames, ADestroyedActionAnswersFalseFromTheNextFrameOn) {
    auto action = make<ArcActionDigital>("left")->addKey(ArcKey::LEFT, 1);
    key(ArcKey::LEFT, true);
    step();
    EXPECT_TRUE(action->check());
    // Fetched before destroy(), because the action's input list is gone afterwards and the
    // destroyed flag could not be read through it.
    auto input = action->inputs->front();
    action->destroy();
    EXPECT_FALSE(action->inputs.has_value());
    EXPECT_TRUE(input->destroyed);
    EXPECT_TRUE(action->check()) << "still the cached answer of this frame";
    step();
    EXPECT_FALSE(action->check());
}

TEST(ArcAction, InputsAreKeptOncePerObjectButTwoInputsForOneKeyAreTwo) {
    auto action = make<ArcActionDigital>("jump");
    auto input = make<arc::ArcActionInputDigitalKeyboard>(ArcKey::X, 2);
    // Duplicates are judged by object, not by key and trigger. Adding input twice keeps one entry,
    // and addKey makes a new object for the same key, which gives two.
    action->add(input)->add(input)->addKey(ArcKey::X, 2);
    EXPECT_EQ(action->inputs->size(), 2u);
    EXPECT_TRUE(action->checkExists(input));
}

TEST(ArcAction, RemoveAllDestroysByDefaultAndKeepsTheInputsAliveWhenAskedTo) {
    auto action = make<ArcActionDigital>("jump")->addKey(ArcKey::X, 2)->addKey(ArcKey::C, 2);
    // A copy of the list, whose shared pointers keep the inputs alive so that their destroyed
    // flags can be read after removal.
    auto kept = *action->inputs;
    action->removeAll(false);
    EXPECT_TRUE(action->inputs->empty());
    EXPECT_FALSE(kept[0]->destroyed);
    // The list holds the general input type while add takes a digital one, hence the cast. Only
    // kept[0] goes back in, so the next removeAll destroys that one alone.
    action->add(std::static_pointer_cast<arc::ArcActionInputDigital>(kept[0]));
    action->removeAll();
    EXPECT_TRUE(kept[0]->destroyed);
    // Removing null has to pass without a crash, even with destroying asked for.
    action->remove(nullptr, true);
}

TEST(ArcAction, NamesPrintAndMatch) {
    auto jump = make<ArcActionDigital>("jump");
    EXPECT_EQ(jump->toString(), "ArcAction(DIGITAL) name:jump");
    EXPECT_TRUE(jump->match(*make<ArcActionDigital>("jump")));
    EXPECT_FALSE(jump->match(*make<ArcActionDigital>("Jump")));
    // An action made without a name gets an empty string, so name can be read without a check.
    EXPECT_EQ(make<ArcActionDigital>(std::nullopt)->name, "");
}

}  // namespace
