/*
 * Steps a player by hand through its state machine and checks movement, defeat and respawn,
 * power-ups, flashing and shooting. A test sets the controls and the contact flags, then calls
 * step, which lets the states read them and change speed, animation and timers. Two steps on the
 * floor take a fresh player through Jump into Idle, which is why many tests open with step(true,
 * 2). Limits are checked a frame or so to either side, since the timers are sums of rounded steps.
 * Signals may destroy or revive the player in the middle of a step, and the tests cover that too.
 */
#include "game/entities/virtual/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/addons/util/ArcFSM.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/ChargeGun.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/players/HealthGuy.h"
#include "game/entities/virtual/Defeat.h"
#include "game/entities/virtual/Idle.h"
#include "game/entities/virtual/Jump.h"
#include "game/entities/virtual/PlayerTestAccess.h"
#include "game/entities/virtual/Spawning.h"
#include "game/entities/virtual/Victory.h"
#include "game/helpers/effects/Flasher.h"

using arc::ArcObject;
using game::entities::players::HealthGuy;
using game::entities::virtual_::Defeat;
using game::entities::virtual_::Idle;
using game::entities::virtual_::Jump;
using game::entities::virtual_::Player;
using game::entities::virtual_::PlayerTestAccess;
using game::entities::virtual_::PU;
using game::entities::virtual_::Spawning;
using game::entities::virtual_::Victory;
using game::helpers::effects::FlasherState;
using lang::Class;

namespace {

class PlayerTest : public gametest::EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        player = lang::make<HealthGuy>(state.get(), 96, 96, level, controls);
        state->add(player);
    }
    /// One frame of the play state, with the floor reported under the player when `onFloor`.
    void step(bool onFloor = true, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // The contact is written after the frame has advanced and right before the player's
            // step, so the step reads the value the test chose.
            advance();
            player->touching = onFloor ? ArcObject::DOWN : ArcObject::NONE;
            player->step(STEP);
        }
    }
    // States are told apart by the address of their class object, so the tests compare pointers.
    const Class* current() const { return player->fsm->stateClass; }

    std::shared_ptr<HealthGuy> player;
};

/// A player in a state with some flags, and the state the table answers.
struct Row {
    const char*  name;
    const Class* from;
    int          touching;
    bool         alive;
    bool         spawning;
    bool         spawned;
    bool         inGoal;
    const Class* to;
};

TEST_F(PlayerTest, TheTransitionRowsAreTriedInTheirOrder) {
    const Class* idle = &Class::of<Idle>();
    const Class* jump = &Class::of<Jump>();
    const Class* defeat = &Class::of<Defeat>();
    // Several rows make more than one transition possible, and the answer shows which is tried
    // first. With no match the machine answers the state it was in, as in the rows for still
    // spawning and still down.
    const Row    rows[] = {
           {"no state: the start", nullptr, 0, true, false, false, false, jump},
           {"landing", jump, ArcObject::DOWN, true, false, false, false, idle},
           {"landing is tried before a defeat", jump, ArcObject::DOWN, false, false, false, false, idle},
           {"a defeat in the air", jump, 0, false, false, false, false, defeat},
           {"spawning comes before leaving the floor", idle, 0, true, true, false, false, &Class::of<Spawning>()},
           {"leaving the floor is tried before a defeat", idle, 0, false, false, false, false, jump},
           {"the goal", idle, ArcObject::DOWN, true, false, false, true, &Class::of<Victory>()},
           {"the goal in the air, before a defeat", jump, 0, false, false, false, true, &Class::of<Victory>()},
           {"a defeat on the floor", idle, ArcObject::DOWN, false, false, false, false, defeat},
           {"spawned", &Class::of<Spawning>(), 0, true, false, true, false, jump},
           {"still spawning", &Class::of<Spawning>(), 0, true, true, true, false, &Class::of<Spawning>()},
           {"revived", defeat, 0, true, false, false, false, idle},
           {"still down", defeat, ArcObject::DOWN, false, false, false, false, defeat},
    };
    EXPECT_EQ(player->fsm->transitions->size(), 9u);
    for (const Row& row : rows) {
        // All the inputs are set anew for each row, so nothing carries over from the row before.
        player->touching = row.touching;
        player->set_alive(row.alive);
        player->spawning = row.spawning;
        player->spawned = row.spawned;
        player->inGoal = row.inGoal;
        EXPECT_EQ(player->fsm->transitions->poll(row.from, player.get()), row.to) << row.name;
    }
}

TEST_F(PlayerTest, AFreshPlayerFallsInTheJumpStateAndIsDroppingDownForSixSteps) {
    EXPECT_TRUE(player->get_isDroppingDown());
    // The flag is checked before each step, so it must last through the sixth and be gone after
    // it.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(player->get_isDroppingDown()) << "step " << i;
        step(false);
    }
    EXPECT_FALSE(player->get_isDroppingDown());
    EXPECT_EQ(player->get_allowCollisions(), ArcObject::ANY);
    EXPECT_EQ(current(), &Class::of<Jump>());
    EXPECT_TRUE(player->inAir);
    // Two seconds of falling are long enough to reach the cap and show that the speed stays there.
    step(false, 120);
    EXPECT_DOUBLE_EQ(player->vel->get_y(), 260) << "the falling cap";
}

TEST_F(PlayerTest, LeftWinsOverRightAndAGroundTurnLastsOneFrame) {
    step(true, 2);
    // Both directions are held at once: left wins, with -86 as the walking speed to that side.
    press({&controls->moveLeft, &controls->moveRight});
    step();
    EXPECT_DOUBLE_EQ(player->vel->get_x(), -86);
    EXPECT_EQ(player->get__dir(), -1);
    EXPECT_TRUE(player->get_flipX());
    EXPECT_FALSE(player->isTurning) << "cleared later in the same step";
    press({});
    step();
    // Letting go stops the player within one step, without sliding.
    EXPECT_DOUBLE_EQ(player->vel->get_x(), 0);
}

TEST_F(PlayerTest, RidingAnObjectPutsTheFeetOnePixelIntoItAndDownDropsOnlyWhereAllowed) {
    auto platform = lang::make<game::entities::virtual_::QuvSprite>(64, 160);
    platform->makeGraphic(48, 8);
    // Seven steps outlast the six of the opening drop, so the later checks of the flag start from
    // false.
    step(true, 7);
    player->colliderBelow = platform;
    player->applyVelocity(STEP);
    // The platform's top is at 160, and the one pixel of overlap keeps the feet in contact with
    // it.
    EXPECT_DOUBLE_EQ(player->get_y() + player->get_height(), 161);

    platform->allowDropthrough = false;
    // The collider is set again before each call, so the result does not depend on what the call
    // before left there.
    player->colliderBelow = platform;
    press({&controls->down});
    player->handleMovement();
    EXPECT_FALSE(player->get_isDroppingDown());
    platform->allowDropthrough = true;
    player->colliderBelow = platform;
    player->handleMovement();
    EXPECT_TRUE(player->get_isDroppingDown());
    // The player holds the object weakly, so dropping through a platform does not keep it alive.
    EXPECT_EQ(player->dropThroughObject.lock(), platform);
    // The platform was never added to the state, so the test cleans it up.
    platform->destroy();
}

TEST_F(PlayerTest, OnlyAWallAheadStopsThePlayer) {
    struct Case {
        int  dir;
        int  wall;
        bool stops;
    };
    // The four pairs cover both facings with the wall ahead and behind; a wall behind must not
    // take the speed away.
    for (Case c : {Case{1, ArcObject::RIGHT, true}, Case{1, ArcObject::LEFT, false}, Case{-1, ArcObject::LEFT, true},
                   Case{-1, ArcObject::RIGHT, false}}) {
        player->setDir(c.dir);
        // The horizontal speed points the way the player faces, and the 50 downward shows that a
        // wall leaves the vertical speed alone.
        player->vel->set(86 * c.dir, 50);
        player->touching = c.wall;
        player->updateVelocity();
        EXPECT_EQ(player->vel->get_x() == 0, c.stops) << c.dir << " " << c.wall;
        EXPECT_DOUBLE_EQ(player->vel->get_y(), 50) << "no floor or ceiling reported";
    }
}

TEST_F(PlayerTest, AfterAHeadHitTheFallAnimationWaitsForTheLanding) {
    step(true, 2);
    press({&controls->jump});
    step();
    press({});
    // Three steps off the floor take the player clear of the jump's start before the ceiling is
    // reported.
    step(false, 3);
    EXPECT_EQ(current(), &Class::of<Jump>());
    player->touching = ArcObject::UP;
    // Called directly, so the head hit is seen before a step adds gravity to the speed of 0.
    player->updateVelocity();
    EXPECT_TRUE(player->bonked);
    EXPECT_DOUBLE_EQ(player->vel->get_y(), 0);
    step(false, 10);
    EXPECT_GT(player->vel->get_y(), 0);
    // The player is already falling, yet the jump animation stays on because the bonked flag is
    // still set.
    EXPECT_EQ(player->animation->get_name(), "jump");
    player->touching = ArcObject::DOWN;
    player->updateVelocity();
    EXPECT_FALSE(player->bonked);
}

TEST_F(PlayerTest, TouchingCeilingAndFloorAtOnceDefeatsAtTheNextStep) {
    step(true, 2);
    player->touching = ArcObject::UP | ArcObject::DOWN;
    player->updateVelocity();
    EXPECT_TRUE(player->bonked);
    // The fixture's step helper would overwrite the contact with floor or nothing, so the frame is
    // run by hand to keep both sides touching.
    advance();
    player->step(STEP);
    EXPECT_FALSE(player->get_alive());
}

TEST_F(PlayerTest, ALateJumpWhoseListenerDestroysThePlayerEndsItsStepThere) {
    // One step without a floor puts the fresh player into Jump, so the press that follows comes in
    // mid-air.
    player->step(STEP);
    ASSERT_EQ(current(), &Class::of<Jump>());
    press({&controls->jump});
    auto& jumper = player;
    // The destroy happens inside the player's own step. The fixture's pointer keeps the object
    // itself alive, but members such as vel are null from here on, so the rest of the step must
    // not use them.
    player->sigJumped->add(lang::detached([&jumper](const std::shared_ptr<Player>&) { jumper->destroy(); }));
    player->step(STEP);
    EXPECT_TRUE(player->isDestroyed()) << "it jumped while falling";
    EXPECT_EQ(player->vel, nullptr) << "as its destroy left it";
}

// The shot on the release of a charge tells its listeners, which may destroy the player: its step ends there, in the
// falling state as in the standing one.
TEST_F(PlayerTest, AShotWhoseListenerDestroysThePlayerEndsItsStepThere) {
    const bool standing = true;
    for (bool onFloor : {standing, !standing}) {
        SCOPED_TRACE(onFloor ? "standing" : "falling");
        auto hero = lang::make<HealthGuy>(state.get(), 96, 96, level, controls);
        state->add(hero);
        hero->gun->sigFired->add(
            lang::detached([&hero](const std::shared_ptr<game::entities::virtual_::Gun>&) { hero->destroy(); }));
        auto frame = [&](std::initializer_list<game::helpers::ControlBox::Action*> held) {
            press(held);
            advance();
            hero->touching = onFloor ? ArcObject::DOWN : ArcObject::NONE;
            hero->step(STEP);
        };
        // One step reaches Jump and a second, on the floor, Idle; the assertion below makes sure
        // the shot is tried from the intended state.
        for (int i = 0; i < (onFloor ? 2 : 1); ++i) frame({});
        ASSERT_EQ(hero->fsm->stateClass, onFloor ? &Class::of<Idle>() : &Class::of<Jump>());
        // The shot takes two frames: the press pulls the trigger and the release fires, which
        // calls the listener in the middle of the step.
        frame({&controls->shoot});
        frame({&controls->shootReleased});
        EXPECT_TRUE(hero->isDestroyed()) << "it shot";
        EXPECT_EQ(hero->vel, nullptr) << "as its destroy left it";
        // Takes the destroyed player out of the state, so the second pass does not advance with
        // it.
        state->remove(hero, true);
    }
}

// A fresh player drops down for six steps, with no collision below it: a defeat meanwhile keeps every collision off
// until the player comes back.
TEST_F(PlayerTest, ADefeatWhileDroppingDownKeepsTheCollisionsOff) {
    step(true);
    ASSERT_TRUE(player->get_isDroppingDown());
    player->defeat();
    // Eight steps run past the end of the drop, which normally gives the collisions back; a
    // defeated player must not get them.
    step(false, 8);
    EXPECT_EQ(player->get_allowCollisions(), ArcObject::NONE);
}

TEST_F(PlayerTest, ADefeatSpinsThePlayerAndAsksToComeBackOnceAfterASecond) {
    step(true, 2);
    ASSERT_EQ(current(), &Class::of<Idle>());
    int asked = 0;
    player->sigWillRespawn->add(lang::detached([&asked] { ++asked; }));
    player->defeat();
    EXPECT_EQ(player->get_allowCollisions(), ArcObject::NONE);
    step(false);
    // The table tries leaving the floor before a defeat, so the dead player passes through Jump
    // for one step and reaches Defeat in the next.
    EXPECT_EQ(current(), &Class::of<Jump>()) << "off the floor first";
    step(false);
    EXPECT_EQ(current(), &Class::of<Defeat>());
    // Defeat throws the player up at 60, and the same step already adds 10 of gravity.
    EXPECT_DOUBLE_EQ(player->vel->get_y(), -60 + 10);
    step(false);
    EXPECT_DOUBLE_EQ(player->get_angle(), 10);
    // With the two steps before, this makes 60 in Defeat without a request; the two that follow
    // leave room for rounding in the one-second timer.
    step(false, 58);
    EXPECT_EQ(asked, 0);
    step(false, 2);
    EXPECT_EQ(asked, 1);
    step(false, 60);
    EXPECT_EQ(asked, 1) << "no life left: the game ends once, not in every frame";
}

TEST_F(PlayerTest, ARespawnRevivesAtTheStartWithAGracePeriodOfOneSecond) {
    step(true, 2);
    // The respawn runs inside the signal, while the defeat state is still being updated.
    player->sigWillRespawn->add(lang::detached([this] { player->respawn(); }));
    int respawned = 0;
    player->sigRespawned->add(lang::detached([&respawned] { ++respawned; }));
    player->defeat();
    // Stops at the step that respawns, so the grace period can be counted from there; 70 is just a
    // bound for a respawn that never comes.
    for (int i = 0; i < 70 && respawned == 0; ++i) step(false);
    EXPECT_EQ(respawned, 1);
    EXPECT_EQ(current(), &Class::of<Idle>()) << "in the same update that asked";
    EXPECT_TRUE(player->get_alive());
    EXPECT_DOUBLE_EQ(player->get_angle(), 0);
    EXPECT_DOUBLE_EQ(player->get_x(), 96);
    EXPECT_EQ(player->get_allowCollisions(), ArcObject::ANY);
    EXPECT_TRUE(player->gracePeriodActive);
    EXPECT_DOUBLE_EQ(player->get_alpha(), 0.5);
    // The respawn's own step counts as the first, so 59 are gone after these and 61 after the next
    // two, to either side of the 60 in one second.
    step(true, 58);
    EXPECT_TRUE(player->gracePeriodActive) << "counted down from the respawn's own step";
    step(true, 2);
    EXPECT_FALSE(player->gracePeriodActive);
    EXPECT_DOUBLE_EQ(player->get_alpha(), 1.0);
}

TEST_F(PlayerTest, GraceAndGhostKeepTheAlphaDownUntilBothAreOver) {
    step(true, 2);
    player->enableGracePeriod();
    player->processPowerup(PU::ghost);
    // 61 steps end the one-second grace but leave nearly five of the ghost's six seconds. The 300
    // after them make 361, one past the ghost's 360.
    step(true, 61);
    EXPECT_FALSE(player->gracePeriodActive);
    EXPECT_DOUBLE_EQ(player->get_alpha(), 0.5) << "the ghost is still on";
    step(true, 300);
    EXPECT_FALSE(player->isGhost);
    EXPECT_DOUBLE_EQ(player->get_alpha(), 1.0);

    player->processPowerup(PU::ghost);
    // The other order: the ghost ends at step 360, while the grace begun at 330 runs to about 390.
    // At step 370 the ghost alone is over, and the alpha must stay at 0.5.
    step(true, 330);
    player->enableGracePeriod();
    step(true, 40);
    EXPECT_FALSE(player->isGhost);
    EXPECT_DOUBLE_EQ(player->get_alpha(), 0.5) << "the grace period is still on";
}

TEST_F(PlayerTest, PowerUpsLastSixSecondsFromTheLastOneAndOnlyGhostAndInvincibleAct) {
    step(true, 2);
    // These kinds must leave the shared timer at 0, or they would prolong a ghost or invincibility
    // that is running.
    for (PU other : {PU::stun, PU::life, PU::combo, PU::score}) player->processPowerup(other);
    EXPECT_DOUBLE_EQ(PlayerTestAccess::puTimer(*player), 0);
    EXPECT_DOUBLE_EQ(player->get_alpha(), 1.0);
    player->processPowerup(PU::invincible);
    // Half of the invincibility is used up before the ghost arrives. The ghost sets the one timer
    // back to 6 s, so both end together, 361 steps later at most, and the invincibility lasts
    // about 9 s in all.
    step(true, 180);
    player->processPowerup(PU::ghost);
    EXPECT_DOUBLE_EQ(PlayerTestAccess::puTimer(*player), 6.0);
    step(true, 359);
    EXPECT_TRUE(player->isInvincible);
    EXPECT_TRUE(player->isGhost);
    step(true, 2);
    EXPECT_FALSE(player->isInvincible);
    EXPECT_FALSE(player->isGhost);
    EXPECT_EQ(PlayerTestAccess::flasher(*player)->get__state(), FlasherState::none);
}

TEST_F(PlayerTest, InvincibilityKeepsFlashingWhiteThroughChargingAndShooting) {
    step(true, 2);
    // A charge takes three inputs in turn: shoot pulls the trigger, shootPressed stands for
    // holding it, and shootReleased fires.
    press({&controls->shoot});
    step();
    press({&controls->shootPressed});
    step(true, 30);
    EXPECT_EQ(PlayerTestAccess::flasher(*player)->get__state(), FlasherState::flashing) << "charging flashes orange";
    player->processPowerup(PU::invincible);
    // The alpha byte is masked off, so the comparison is about the colour alone.
    EXPECT_EQ(PlayerTestAccess::flasher(*player)->get__color() & 0xFFFFFF, 0xFFFFFFu)
        << "white, though orange was flashing";
    press({&controls->shootReleased});
    step();
    EXPECT_EQ(PlayerTestAccess::flasher(*player)->get__state(), FlasherState::flashing);
    EXPECT_EQ(PlayerTestAccess::flasher(*player)->get__color() & 0xFFFFFF, 0xFFFFFFu) << "the release did not end it";
    press({});
    // Half a second more shows that the white flashing goes on after the shot and is not replaced.
    step(true, 30);
    EXPECT_EQ(PlayerTestAccess::flasher(*player)->get__color() & 0xFFFFFF, 0xFFFFFFu)
        << "a shot while invincible shows no orange";
}

TEST_F(PlayerTest, ADefeatWhileChargingDropsTheChargeWithoutAShot) {
    step(true, 2);
    int shots = 0;
    player->gun->sigFired->add(lang::detached([&shots](std::shared_ptr<game::entities::virtual_::Gun>) { ++shots; }));
    press({&controls->shoot});
    step();
    press({&controls->shootPressed});
    step(true, 30);
    // About half a second of holding has built up a charge, so the 0 after the defeat is a real
    // change.
    EXPECT_GT(player->gun->charge, 0.4);
    player->defeat();
    EXPECT_DOUBLE_EQ(player->gun->charge, 0);
    EXPECT_FALSE(player->gun->get__triggerPulled());
    EXPECT_EQ(PlayerTestAccess::flasher(*player)->get__state(), FlasherState::none);
    // The trigger is cancelled and not released: a release would fire the charge and be counted
    // here.
    EXPECT_EQ(shots, 0);
}

TEST_F(PlayerTest, AShotPlaysTheShootAnimationWhichIdlePlaysToItsEnd) {
    step(true, 2);
    press({&controls->shoot});
    step();
    press({&controls->shootReleased});
    step();
    EXPECT_EQ(player->animation->get_name(), "shoot");
    press({});
    // With no input the player idles, yet three steps later the shot is still playing; after ten
    // more it has run out and idle takes over.
    step(true, 3);
    EXPECT_EQ(player->animation->get_name(), "shoot");
    step(true, 10);
    EXPECT_EQ(player->animation->get_name(), "idle");
}

}  // namespace
