/*
 * Checks when substates open, close, update and get destroyed, and how their backgrounds are
 * drawn. The order tests ask a state for a change, run one frame through step and compare the
 * journal entries of that frame with an exact list. Open and close are requests: they take effect
 * within a step, which is why a step stands between a request and most checks. The last tests read
 * pixels from the window or look into the bitmap cache instead of the journal.
 */
#include <gtest/gtest.h>

#include "arc/ArcCamera.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/system/LoopFixture.h"

using namespace looptest;
using arc::ArcG;
using Journal = std::vector<std::string>;

namespace {

// Adds named substates and a filtered journal of one frame to the running game of LoopFixture.
class SubStates : public LoopFixture {
protected:
    std::shared_ptr<JournalSubState> makeSub(const std::string& name) {
        auto sub = lang::make<JournalSubState>();
        sub->name = name;
        // The name is captured by value, because the callback runs long after the parameter is
        // gone.
        sub->openCallback = lang::detached([name] { note(name + ".open"); });
        sub->closeCallback = lang::detached([name] { note(name + ".close"); });
        return sub;
    }
    /// The state's and substates' own entries of one frame.
    Journal step() {
        // Starts from an empty journal, so the result holds what this one frame wrote and nothing
        // of the set-up before it.
        journal.clear();
        frame(17);
        Journal own;
        for (const auto& entry : journal) {
            // Entries of states, substates and inputs have the form owner.event; entries without a
            // dot, such as preGameStart, are left out.
            if (entry.find('.') != std::string::npos) own.push_back(entry);
        }
        return own;
    }
};

TEST_F(SubStates, ANewStateHasTheDefaultFlags) {
    auto s = lang::make<arc::ArcState>();
    EXPECT_FALSE(s->persistentUpdate);
    EXPECT_TRUE(s->persistentDraw);
    EXPECT_TRUE(s->destroySubStates);
    EXPECT_EQ(s->subState, nullptr);
}

TEST_F(SubStates, OpenedFromTheParentsUpdateItOpensInTheSameStep) {
    auto a = makeSub("a");
    state()->onUpdate = [&] {
        state()->openSubState(a);
        state()->onUpdate = nullptr;
    };
    ArcG::inputs->add(lang::make<JournalInput>());
    // The inputs are reset between the parent's last update and the substate's first, so the
    // substate does not act on a key the parent has already seen. The parent is still drawn, as
    // persistentDraw is on by default.
    EXPECT_EQ(step(),
              (Journal{"input.update", "state.update", "input.reset", "a.create", "a.open", "a.update", "state.draw"}));
    EXPECT_EQ(step(), (Journal{"input.update", "a.update", "state.draw"})) << "the parent no longer updates";
}

TEST_F(SubStates, ClosingFromTheSubstateSkipsOneStepForBoth) {
    auto a = makeSub("a");
    state()->openSubState(a);
    step();
    std::weak_ptr<JournalSubState> weak = a;
    // Captures a raw pointer: a shared one inside the substate's own callback would keep the
    // substate alive for good, and the weak pointer below could not expire.
    a->onUpdate = [raw = a.get()] {
        raw->close();
        raw->close();  // twice in one step closes once
    };
    // Drops the test's own reference, so that only the game still holds the substate.
    a = nullptr;
    // The close asked for during this update is carried out in the next step.
    EXPECT_EQ(step(), (Journal{"a.update", "state.draw"}));
    EXPECT_EQ(step(), (Journal{"a.close", "a.destroy", "state.draw"})) << "neither updates in the closing step";
    EXPECT_TRUE(weak.expired()) << "a closed substate is freed";
    EXPECT_EQ(step(), (Journal{"state.update", "state.draw"}));
}

TEST_F(SubStates, ReplacingClosesTheOpenOneFirst) {
    auto a = makeSub("a");
    auto b = makeSub("b");
    state()->openSubState(a);
    step();
    state()->openSubState(b);
    // Closing the old substate and opening the new one share a step, and the old one gets no
    // further update in it.
    EXPECT_EQ(step(), (Journal{"a.close", "a.destroy", "b.create", "b.open", "b.update", "state.draw"}));
    // The test still holds the replaced substate, so a late close on it can be tried; it must not
    // touch b.
    a->close();
    EXPECT_EQ(step(), (Journal{"b.update", "state.draw"})) << "close on a replaced substate does nothing";
}

TEST_F(SubStates, ACloseAfterAnOpenRequestDoesNotCancelIt) {
    auto b = makeSub("b");
    state()->openSubState(b);
    // At this point b is only requested and nothing is open, so there is nothing to close and the
    // request stays.
    state()->closeSubState();
    EXPECT_EQ(step(), (Journal{"state.update", "b.create", "b.open", "b.update", "state.draw"}));
}

TEST_F(SubStates, AKeptSubstateIsCreatedOnceAndOpenedEachTime) {
    state()->destroySubStates = false;
    auto a = makeSub("a");
    auto member = lang::make<arc::ArcBasic>();
    a->add(member);
    state()->openSubState(a);
    step();
    state()->closeSubState();
    // With destroySubStates off there is no a.destroy here, and the second opening below
    // accordingly has no a.create.
    EXPECT_EQ(step(), (Journal{"a.close", "state.draw"}));
    state()->openSubState(a);
    EXPECT_EQ(step(), (Journal{"state.update", "a.open", "a.update", "state.draw"}));
    EXPECT_EQ(a->members->size(), 1u) << "its members are still there";
}

TEST_F(SubStates, SubstatesNestAndOnlyTheInnermostUpdates) {
    auto a = makeSub("a");
    auto b = makeSub("b");
    state()->openSubState(a);
    step();
    // The inner substate is opened by a, not by the state, so a updates once more before b takes
    // over.
    a->openSubState(b);
    EXPECT_EQ(step(), (Journal{"a.update", "b.create", "b.open", "b.update", "state.draw"}));
    EXPECT_EQ(step(), (Journal{"b.update", "state.draw"}));
    // With the flag set on both levels the updates run from the outermost to the innermost.
    state()->persistentUpdate = true;
    a->persistentUpdate = true;
    EXPECT_EQ(step(), (Journal{"state.update", "a.update", "b.update", "state.draw"}));
}

// The counterpart of the reset seen when a parent stops updating: here the parent goes on, so its
// inputs are left as they are.
TEST_F(SubStates, PersistentUpdateKeepsTheInputsWhenASubstateOpens) {
    ArcG::inputs->add(lang::make<JournalInput>());
    state()->persistentUpdate = true;
    state()->openSubState(makeSub("a"));
    Journal seen = step();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "input.reset"), 0);
}

TEST_F(SubStates, DestroyingTheParentDestroysItsOpenSubstateWhateverTheFlag) {
    state()->destroySubStates = false;
    auto a = makeSub("a");
    state()->openSubState(a);
    step();
    journal.clear();
    state()->destroy();
    // The flag governs closing only. No a.close is written either, because destroying the parent
    // does not go through a close.
    EXPECT_EQ(journal, (Journal{"state.destroy", "a.destroy"}));
    EXPECT_EQ(a->openCallback, nullptr);
}

TEST_F(SubStates, ASubstatesColourIsItsOwnAndTheStatesIsTheCameras) {
    // This substate is never opened; its colour is a value of its own and does not reach the
    // camera, while the state's setter and getter work on the camera's colour.
    auto a = lang::make<arc::ArcSubState>(0x80000000);
    EXPECT_EQ(a->get_bgColor(), 0x80000000u);
    auto before = ArcG::cameras->get_bgColor();
    a->set_bgColor(0xFF00FF00);
    EXPECT_EQ(ArcG::cameras->get_bgColor(), before);
    state()->set_bgColor(0xFF112233);
    EXPECT_EQ(ArcG::camera->bgColor, 0xFF112233u);
    EXPECT_EQ(state()->get_bgColor(), 0xFF112233u);
}

TEST_F(SubStates, AHalfTransparentBlackBackgroundDarkensEverythingBelowToHalf) {
    ArcG::mouse->set_visible(false);  // the cursor would lie over the corner, as in the game, which hides it
    state()->set_bgColor(0xFFFFFFFF);
    // Draws the white state alone first, to show that the darkening comes from the substate.
    frame(17);
    auto before = window->frame();
    EXPECT_EQ(window->at(before, 400, 200) & 0xFFFFFF, 0xFFFFFFu);
    auto sub = lang::make<arc::ArcSubState>(0x80000000);
    state()->openSubState(sub);
    frame(17);
    auto     after = window->frame();
    uint32_t pixel = window->at(after, 400, 200);
    // An alpha of 0x80 is 128 of 255, so white keeps 255 - 128 = 127. The margin of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(int(pixel & 0xFF), 127, 2);
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), 127, 2);
    EXPECT_EQ(window->at(after, 2, 2), pixel) << "the whole view is covered";
}

// Each substate draws its background with a graphic of its own; one left in the cache by every pause or count-down
// would grow the game for as long as it runs.
TEST_F(SubStates, ADestroyedSubstateTakesItsBackgroundGraphicOutOfTheCache) {
    // The later checks mean something only if no such graphic is in the cache beforehand.
    ASSERT_FALSE(ArcG::bitmap->checkCache("bg_graphic_"));
    for (int round = 0; round < 2; ++round) {
        auto sub = makeSub("a");
        // The graphic is made with the substate, before it is opened.
        EXPECT_TRUE(ArcG::bitmap->checkCache("bg_graphic_")) << "round " << round;
        state()->openSubState(sub);
        step();
        sub->close();
        // Carries out the close, and with it the destruction that frees the graphic.
        step();
        EXPECT_FALSE(ArcG::bitmap->checkCache("bg_graphic_")) << "round " << round;
    }
}

// Made without a colour argument, so the state's own background has to show through unchanged.
TEST_F(SubStates, ASubstateWithoutColourLeavesThePictureAlone) {
    state()->set_bgColor(0xFF3366CC);
    state()->openSubState(lang::make<arc::ArcSubState>());
    frame(17);
    auto pixels = window->frame();
    EXPECT_EQ(window->at(pixels, 400, 200) & 0xFFFFFF, 0x3366CCu);
}

}  // namespace
