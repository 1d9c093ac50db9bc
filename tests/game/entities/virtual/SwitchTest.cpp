/*
 * Checks the link between switches and the switchables wired to them. Flipping a switch toggles
 * its state and signals its listeners; each wired switchable then sends its own change signal,
 * passing on the switch that caused it. The tests record these signals in local variables and
 * compare counts and order after the flips.
 */
#include "game/entities/virtual/Switch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/entities/virtual/Switchable.h"
#include "game/entities/virtual/SwitchableTestAccess.h"

using game::entities::virtual_::Switch;
using game::entities::virtual_::Switchable;
using game::entities::virtual_::SwitchableTestAccess;

namespace {

class SwitchTest : public gametest::GameFixture {};

}  // namespace

TEST_F(SwitchTest, AFlipTogglesAndAnnouncesItself) {
    auto s = lang::make<Switch>(0, 0, "door");
    EXPECT_FALSE(s->flipped);
    EXPECT_EQ(s->get_width(), 8);
    EXPECT_EQ(s->get_height(), 16);
    EXPECT_TRUE(s->get_immovable());
    int flicks = 0;
    // Captures by reference: a copy of s held by a listener on its own signal would keep the
    // switch alive in a cycle. The locals must therefore outlive the last flip.
    s->sigFlicked->add(lang::detached([&](std::shared_ptr<Switch> flicked) {
        EXPECT_EQ(flicked, s);
        ++flicks;
    }));
    s->flipSwitch();
    EXPECT_TRUE(s->flipped);
    s->flipSwitch();
    EXPECT_FALSE(s->flipped);
    EXPECT_EQ(flicks, 2);
}

TEST_F(SwitchTest, AFlipReachesTheSwitchablesInWiringOrderAndLeavesOtherSwitchesAlone) {
    auto                     s = lang::make<Switch>(0, 0, "s");
    auto                     t = lang::make<Switch>(0, 0, "t");
    auto                     a = lang::make<Switchable>(0, 0, "a");
    auto                     b = lang::make<Switchable>(0, 0, "b");
    std::vector<std::string> changes;
    a->sigChanged->add(
        lang::detached([&](std::shared_ptr<Switch> flipped) { changes.push_back("a:" + flipped->get__switchID()); }));
    b->sigChanged->add(
        lang::detached([&](std::shared_ptr<Switch> flipped) { changes.push_back("b:" + flipped->get__switchID()); }));
    a->assignSwitch(s);
    b->assignSwitch(s);
    a->assignSwitch(t);
    // Wiring a to s again adds a second entry to its list but no second listener, and a keeps its
    // place ahead of b. So one flip of s yields a:s, then b:s, while the list of a reads s, t, s.
    a->assignSwitch(s);
    s->flipSwitch();
    EXPECT_EQ(changes, (std::vector<std::string>{"a:s", "b:s"})) << "a listener is held once";
    EXPECT_FALSE(t->flipped);
    EXPECT_EQ(SwitchableTestAccess::switches(*a), (std::vector<std::shared_ptr<Switch>>{s, t, s}));
    EXPECT_EQ(SwitchableTestAccess::switches(*b), (std::vector<std::shared_ptr<Switch>>{s}));
}
