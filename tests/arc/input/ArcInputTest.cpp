/*
 * Exercises one input's state machine, whose states are -1 just released, 0 released, 1 pressed
 * and 2 just pressed. A table of walks applies press, release and update edges and compares
 * current and last after each; the other tests set current directly and check the queries and the
 * reset. An edge changes current at once. A just-pressed or just-released value then survives one
 * update, which brings last level with it, and settles on the next.
 */
#include "arc/input/ArcInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using arc::ArcInput;
using lang::make;

// Each step is an edge (p = press, r = release) or u = update; the expected pair is (current, last) afterwards.
struct Walk {
    const char*                      name;
    // Written straight into the input before the first step, so a walk can begin at a pair such as
    // (-1, 2) without the edges leading there.
    int                              startCurrent, startLast;
    std::string                      steps;
    // Needs one pair per character of steps, since the loop indexes both with the same i.
    std::vector<std::pair<int, int>> expected;
};

TEST(ArcInput, StateMachineWalks) {
    // In "ppu" the second press finds the input already down at 2, so it gives 1 instead of a
    // fresh 2 and leaves the old 2 in last.
    const Walk walks[] = {
        {"press and release apart", 0, 0, "puuruu", {{2, 0}, {2, 2}, {1, 1}, {-1, 1}, {-1, -1}, {0, 0}}},
        {"press and release within one step", 0, 0, "pruu", {{2, 0}, {-1, 2}, {-1, -1}, {0, 0}}},
        {"release and press within one step on a held key", 1, 1, "rpuu", {{-1, 1}, {2, -1}, {2, 2}, {1, 1}}},
        {"repeated key down before the update", 0, 0, "ppu", {{2, 0}, {1, 2}, {1, 1}}},
        {"release of a released input", 0, 0, "r", {{0, 0}}},
        {"release of a just released input", -1, -1, "r", {{0, -1}}},
        {"press of a just released input", -1, -1, "p", {{2, -1}}},
        {"update with last 2 and current -1", -1, 2, "u", {{-1, -1}}},
        {"update with last -1 and current 2", 2, -1, "u", {{2, 2}}},
        {"update of a pressed input", 1, 2, "u", {{1, 1}}},
    };
    for (const Walk& walk : walks) {
        auto input = make<ArcInput>(7);
        input->current = walk.startCurrent;
        input->last = walk.startLast;
        for (size_t i = 0; i < walk.steps.size(); ++i) {
            char step = walk.steps[i];
            if (step == 'p') input->press();
            if (step == 'r') input->release();
            if (step == 'u') input->update();
            EXPECT_EQ(input->current, walk.expected[i].first) << walk.name << " step " << i;
            EXPECT_EQ(input->last, walk.expected[i].second) << walk.name << " step " << i;
        }
        EXPECT_EQ(input->ID, 7);
    }
}

TEST(ArcInput, QueriesAgreeWithHasState) {
    auto input = make<ArcInput>(1);
    // expected for hasState(-1), (0), (1), (2)
    const std::pair<int, std::vector<bool>> table[] = {
        {-1, {true, true, false, false}},
        {0, {false, true, false, false}},
        {1, {false, false, true, false}},
        {2, {false, false, true, true}},
    };
    // A just-changed state also answers to its settled one: 2 counts as pressed and -1 as
    // released, but not the reverse.
    for (const auto& [state, expected] : table) {
        input->current = state;
        EXPECT_EQ(input->hasState(-1), expected[0]) << state;
        EXPECT_EQ(input->hasState(0), expected[1]) << state;
        EXPECT_EQ(input->hasState(1), expected[2]) << state;
        EXPECT_EQ(input->hasState(2), expected[3]) << state;
        EXPECT_EQ(input->get_justReleased(), expected[0]);
        EXPECT_EQ(input->get_released(), expected[1]);
        EXPECT_EQ(input->get_pressed(), expected[2]);
        EXPECT_EQ(input->get_justPressed(), expected[3]);
        for (int outside : {3, -2, 100, -100}) EXPECT_FALSE(input->hasState(outside)) << state << " " << outside;
    }
}

TEST(ArcInput, ResetFromEveryState) {
    for (int state : {-1, 0, 1, 2}) {
        auto input = make<ArcInput>(1);
        input->current = state;
        input->last = state == 2 ? 0 : state;
        input->reset();
        EXPECT_EQ(input->current, 0);
        EXPECT_EQ(input->last, 0);
        // With current and last both 0 the update has no transition to finish, so no just-released
        // step follows a reset.
        input->update();
        EXPECT_EQ(input->current, 0);
    }
}

}  // namespace
