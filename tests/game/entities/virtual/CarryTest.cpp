/*
 * Checks the two ways a player takes things along: one thing carried on the head and thrown, and
 * items that trail behind. Both go through the player, which holds the carried thing or the item
 * list, while the thing or item changes its own flags, collisions and speed. Contacts and overlaps
 * are written by hand, so each rule can be tried without steering the player into place.
 */
#include <gtest/gtest.h>

#include <memory>

#include "arc/math/ArcPoint.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/players/HealthGuy.h"
#include "game/entities/virtual/Item.h"
#include "game/entities/virtual/Pickupable.h"
#include "game/entities/virtual/PlayerTestAccess.h"

using arc::ArcObject;
using game::entities::players::HealthGuy;
using game::entities::virtual_::Item;
using game::entities::virtual_::Pickupable;
using game::entities::virtual_::PlayerTestAccess;

namespace {

/// The default character at (96, 96) with a thing to carry at (96, 112) and an item at (200, 96).
class CarryTest : public gametest::EntityFixture {
protected:
    // The base set-up has to run first, since the state, level and controls passed on here come
    // from the fixture.
    void SetUp() override {
        EntityFixture::SetUp();
        player = lang::make<HealthGuy>(state.get(), 96, 96, level, controls);
        thing = lang::make<Pickupable>(96, 112, level);
        item = lang::make<Item>(203, 97);
        for (const std::shared_ptr<arc::ArcBasic>& member :
             {std::shared_ptr<arc::ArcBasic>(player), std::shared_ptr<arc::ArcBasic>(thing),
              std::shared_ptr<arc::ArcBasic>(item)})
            state->add(member);
    }

    std::shared_ptr<HealthGuy>  player;
    std::shared_ptr<Pickupable> thing;
    std::shared_ptr<Item>       item;
};

TEST_F(CarryTest, AGrabbedThingRidesOnTheHeadAndAThrowSendsItAtFourHundred) {
    EXPECT_TRUE(thing->get_canBePickedUp());
    EXPECT_FALSE(thing->pickupable);
    int grabs = 0;
    player->sigGrabbedItem->add(lang::detached([&grabs] { ++grabs; }));
    // The accessor returns a reference, so this assignment sets the player's own overlapped item
    // before the grab.
    PlayerTestAccess::overlapItem(*player) = thing;
    player->grabItem(thing);
    player->grabItem(thing);
    EXPECT_EQ(grabs, 1) << "a second grab while holding does nothing";
    EXPECT_TRUE(thing->carried);
    EXPECT_EQ(PlayerTestAccess::itemOffset(*player), -2);
    player->step(STEP);
    EXPECT_DOUBLE_EQ(thing->get_y(), player->get_y() - 16);
    EXPECT_DOUBLE_EQ(thing->get_x(), player->get_x() - 2);

    player->setDir(-1);
    double x = thing->get_x();
    player->throwItem();
    // The throw takes back the carrying offset of -2, so the thing starts at the player's own x.
    EXPECT_DOUBLE_EQ(thing->get_x(), x + 2);
    EXPECT_DOUBLE_EQ(thing->velocity->get_x(), -400);
    EXPECT_EQ(thing->get_allowCollisions(), ArcObject::ANY);
    EXPECT_FALSE(player->get__carryingItem());
    EXPECT_FALSE(thing->get_canBePickedUp());
    // 19 frames are about 0.317 s, just past the 0.3 s wait; 18 would sit right on the limit,
    // where rounding decides.
    advance(19);
    EXPECT_TRUE(thing->get_canBePickedUp()) << "0.3 s after the throw";
}

TEST_F(CarryTest, ALandingThrownThingStopsAndOneAtAWallFalls) {
    thing->throwSpeerable(400);
    // A wall contact alone switches on the fall with an acceleration of 1200.
    thing->touching = ArcObject::RIGHT;
    thing->update(STEP);
    EXPECT_DOUBLE_EQ(thing->acceleration->get_y(), 1200);
    thing->touching = ArcObject::DOWN;
    // A landing is a floor contact that was not there in the frame before, so the earlier contact
    // is cleared by hand. The drag of 5 makes its reset to 0 visible.
    thing->wasTouching = ArcObject::NONE;
    thing->drag->set_x(5);
    thing->update(STEP);
    EXPECT_DOUBLE_EQ(thing->velocity->get_x(), 0);
    EXPECT_DOUBLE_EQ(thing->drag->get_x(), 0);
}

TEST_F(CarryTest, ItemsTrailBehindThePlayerAndGoHomeWhenUncollected) {
    player->giveItem(item);
    // Giving the same item twice must not list it twice, or it would take up two places in the
    // trail.
    player->giveItem(item);
    ASSERT_EQ(PlayerTestAccess::items(*player).size(), 1u);
    EXPECT_TRUE(item->following);
    EXPECT_EQ(item->get_allowCollisions(), ArcObject::NONE);
    double before = item->get_x();
    player->positionItems();
    EXPECT_LT(item->get_x(), before) << "toward its place behind the player";

    // Lowering the limit to the one item already held makes the next gift the one too many.
    player->MAX_ITEMS = 1;
    auto second = lang::make<Item>(0, 0);
    player->giveItem(second);
    EXPECT_EQ(PlayerTestAccess::items(*player).size(), 1u) << "the list is full";
    // Neither the state nor the player's list took this item, so the test destroys it.
    second->destroy();

    item->uncollect();
    EXPECT_DOUBLE_EQ(item->get_x(), 203);
    EXPECT_DOUBLE_EQ(item->get_y(), 97);
    EXPECT_EQ(item->get_allowCollisions(), ArcObject::ANY);
    player->removeItem(item);
    EXPECT_FALSE(item->get_alive());
    EXPECT_FALSE(player->get_hasItems());
}

TEST_F(CarryTest, AnItemWithinOnePixelOfItsPlaceStays) {
    player->giveItem(item);
    // Works out the item's place from the body sizes: left of the player's centre by the item's
    // width plus 2 and half its size. The added 0.5 stays inside the one-pixel tolerance, so
    // positionItems must leave x exactly as it is.
    item->set_x(player->get_x() + player->fixCenterH - (item->fixWidth + 2) - item->fixCenterH + 0.5);
    item->set_y(player->get_y() + 4);
    double x = item->get_x();
    player->positionItems();
    EXPECT_DOUBLE_EQ(item->get_x(), x);
}

}  // namespace
