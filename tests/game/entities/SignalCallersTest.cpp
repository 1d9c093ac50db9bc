/*
 * Runs a table of scenarios in which a signal's listener either destroys the object telling the
 * signal or drops the last shared pointer to it, then checks what the rest of the call left
 * behind. Each row builds its object, hooks a detached listener, makes the call and asserts. A
 * destroyed object shows as destroyed or by null members such as velocity, a released one by an
 * expired weak pointer. The rows share one fixture, so a gun's owner sits in a member that the
 * loop clears after each row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "game/entities/ChargeGun.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/MagnetBullet.h"
#include "game/entities/magnetics/BigBox.h"
#include "game/entities/magnetics/enemies/BasicEnemy.h"
#include "game/entities/magnetics/enemies/FlyerEnemy.h"
#include "game/entities/magnetics/enemies/JumperBot.h"
#include "game/entities/players/HealthGuy.h"
#include "game/entities/virtual/Gun.h"
#include "game/entities/virtual/GunTestAccess.h"
#include "game/entities/virtual/Pickupable.h"
#include "game/entities/virtual/Powerup.h"

using game::entities::ChargeGun;
using game::entities::MagnetBullet;
using game::entities::magnetics::BigBox;
using game::entities::magnetics::enemies::BasicEnemy;
using game::entities::magnetics::enemies::FlyerEnemy;
using game::entities::magnetics::enemies::JumperBot;
using game::entities::players::HealthGuy;
using game::entities::virtual_::Bullet;
using game::entities::virtual_::BulletType;
using game::entities::virtual_::Gun;
using game::entities::virtual_::GunTestAccess;
using game::entities::virtual_::Pickupable;
using game::entities::virtual_::Powerup;
using game::entities::virtual_::PU;
using game::entities::virtual_::QuvSprite;
using game::entities::virtual_::enemies::EnemyBase;

namespace {

// Each caller tells a signal and then goes on with itself. A listener that destroys it ends the call there; one that
// lets go of it (its last owner, outside any step) lets the call finish, and the caller goes after it.
class SignalCallers : public gametest::EntityFixture {
protected:
    /// A gun of `clip` bullets (0: a pool that grows) on a held owner.
    std::shared_ptr<Gun> gun(int clip) {
        // The gun is built from a raw pointer, so the sprite has to sit in the fixture member; a
        // local would die at the return, before the row has fired a shot.
        owner = lang::make<QuvSprite>(96, 96);
        owner->makeGraphic(12, 18);
        auto made = lang::make<Gun>(owner.get(), clip);
        made->loadGun(BulletType::of<MagnetBullet>());
        return made;
    }
    // The state takes a reference of its own here, so a row that wants the player gone for good
    // must remove it from the state as well as drop its own pointer.
    std::shared_ptr<HealthGuy> player() {
        auto made = lang::make<HealthGuy>(state.get(), 96, 96, level, controls);
        state->add(made);
        return made;
    }
    /// A robot on the stage, standing in no state until its first update.
    template <class T = BasicEnemy>
    std::shared_ptr<T> robot() {
        // Built off any tile layout, and with a second owner in the state, as player() does it.
        // Nothing is stepped here, which leaves the caller time to hook a listener before the
        // first state is entered.
        auto made = lang::make<T>(state.get(), 96, 96);
        state->add(made);
        return made;
    }

    /// A pull whose listener destroys the robot leaves it as the destroy left it.
    static void pullDestroys(const std::shared_ptr<EnemyBase>& enemy) {
        // The capture by reference is good only until this method returns. That is enough, since
        // affect tells the signal before it returns.
        enemy->sigAttracted->add(lang::detached([&enemy](auto) { enemy->destroy(); }));
        enemy->affect(120);
        // The destroy nulls velocity, so a pull that carried on after the signal and set a speed
        // would have had to go through a null pointer.
        EXPECT_EQ(enemy->velocity, nullptr) << "as its destroy left it";
    }
    /// The first update enters the patrol, which tells the stop; its listener destroys the robot.
    void patrolDestroys(const std::shared_ptr<EnemyBase>& enemy) {
        // This has to be hooked before advance(), because the patrol is entered in the first
        // update and the stop is told from within that entry.
        enemy->sigStopped->add(lang::detached([&enemy](auto) { enemy->destroy(); }));
        advance();
        EXPECT_TRUE(enemy->isDestroyed()) << "it entered its patrol";
        // A patrol entered to its end leaves a ground robot dangerous, as GroundEnemiesTest
        // checks, so false here shows that the entry ended at the signal.
        EXPECT_FALSE(enemy->isDangerous);
    }

    // Set by the rows that build a gun and null in the others. It must outlive the gun, which
    // knows it by raw pointer.
    std::shared_ptr<QuvSprite> owner;
};

// All rows run within one test on one fixture: SetUp is not repeated between them, so whatever a
// row adds to the state or presses on the controls is still there for the rows after it, unless
// the row undoes it.
TEST_F(SignalCallers, AListenerThatEndsItsCallerEndsOrFinishesTheCall) {
    struct Row {
        const char*           what;
        std::function<void()> run;
    };
    // The lambdas capture this only where they need the fixture's state, controls or owner; the
    // others work on objects that never reach the stage.
    const std::vector<Row> rows = {
        {"Gun::fire, the shot's listener destroys the gun",
         [this] {
             auto                                 shooter = gun(3);
             std::vector<std::shared_ptr<Bullet>> bullets;
             // Shared pointers to the bullets are taken before the shot, so they can still be
             // looked at once the listener has destroyed the gun and its pool with it.
             for (int i = 0; i < shooter->ammoPool->length; ++i) bullets.push_back(shooter->ammoPool->at(i));
             shooter->sigFired->add(lang::detached([&shooter](std::shared_ptr<Gun>) { shooter->destroy(); }));
             shooter->fire();
             EXPECT_EQ(GunTestAccess::currentBullet(*shooter), nullptr);
             for (const auto& bullet : bullets) EXPECT_EQ(bullet->velocity, nullptr) << "destroyed, not launched";
         }},
        {"Gun::fire, a new bullet's listener destroys the gun",
         [this] {
             auto shooter = gun(0);
             // Reviving whatever the pool already holds leaves no dead bullet to reuse, so fire()
             // has to add a new one and tell sigAddedNewBullet.
             for (int i = 0; i < shooter->ammoPool->length; ++i) shooter->ammoPool->at(i)->revive();
             std::shared_ptr<Bullet> added;
             shooter->sigAddedNewBullet->add(lang::detached([&](std::shared_ptr<Bullet> bullet) {
                 // The copy keeps the new bullet alive past the gun's end, for the checks after
                 // the call.
                 added = bullet;
                 shooter->destroy();
             }));
             shooter->fire();
             // A failed ASSERT returns from this lambda alone; the loop below still goes on to the
             // next row.
             ASSERT_NE(added, nullptr);
             EXPECT_EQ(GunTestAccess::currentBullet(*shooter), nullptr);
             // Velocity is readable here, unlike in the row above: the new bullet was not
             // destroyed along with the gun, which is why the row destroys it itself.
             EXPECT_EQ(added->velocity->get_x(), 0) << "not launched";
             added->destroy();
         }},
        {"ChargeGun::releaseTrigger, the shot's listener lets go of the gun",
         [this] {
             // Built by hand because gun() makes a plain Gun, but the owner goes into the same
             // fixture member so that the loop cleans it up.
             owner = lang::make<QuvSprite>(96, 96);
             auto shooter = lang::make<ChargeGun>(owner.get(), 6, 2);
             shooter->loadGun(BulletType::of<MagnetBullet>());
             std::weak_ptr<ChargeGun> watched = shooter;
             shooter->sigFired->add(lang::detached([&shooter](std::shared_ptr<Gun>) { shooter = nullptr; }));
             // The calls go through a raw pointer because it owns nothing. A second shared pointer
             // would keep the gun alive and the weak pointer could not expire.
             ChargeGun* released = shooter.get();
             released->pullTrigger();
             released->releaseTrigger();
             EXPECT_TRUE(watched.expired());
         }},
        {"Bullet::handleHit, the hit's listener lets go of the bullet",
         [] {
             auto                  bullet = lang::make<MagnetBullet>(40, 40);
             std::weak_ptr<Bullet> watched = bullet;
             int                   kills = 0;
             // Counting, instead of setting a flag, lets the check catch a kill told twice as well
             // as one left out.
             bullet->sigKilled->add(lang::detached([&kills](std::shared_ptr<QuvSprite>) { ++kills; }));
             bullet->sigHit->add(
                 lang::detached([&bullet](std::shared_ptr<Bullet>, arc::ArcObject*) { bullet = nullptr; }));
             Bullet* hit = bullet.get();
             // The listener ignores what was hit, so null will do for the struck object.
             hit->handleHit(nullptr);
             EXPECT_EQ(kills, 1) << "the hit ends with the kill";
             EXPECT_TRUE(watched.expired());
         }},
        {"QuvSprite::kill, the kill's listener lets go of the sprite",
         [] {
             auto                     sprite = lang::make<QuvSprite>(40, 40);
             std::weak_ptr<QuvSprite> watched = sprite;
             sprite->sigKilled->add(lang::detached([&sprite](std::shared_ptr<QuvSprite>) { sprite = nullptr; }));
             QuvSprite* killed = sprite.get();
             // Once the listener has cleared the local pointer, only what the call itself holds
             // keeps the sprite alive; the expiry below shows that this hold ends with the call.
             killed->kill();
             EXPECT_TRUE(watched.expired());
         }},
        {"Powerup::collect, the collection's listener lets go of the power-up",
         [] {
             auto                   powerup = lang::make<Powerup>(30, 30, PU::score);
             std::weak_ptr<Powerup> watched = powerup;
             int                    kills = 0;
             powerup->collectable = true;
             // Hooked on a second signal, which comes after the collection: it is heard only if
             // collect() carries on once its last outside owner is gone.
             powerup->sigKilled->add(lang::detached([&kills](std::shared_ptr<QuvSprite>) { ++kills; }));
             powerup->sigCollected->add(lang::detached([&powerup](std::shared_ptr<Powerup>) { powerup = nullptr; }));
             Powerup* collected = powerup.get();
             collected->collect();
             EXPECT_EQ(kills, 1) << "collected, then killed";
             EXPECT_TRUE(watched.expired());
         }},
        {"Player::respawn, the respawn's listener destroys the player",
         [this] {
             auto hero = player();
             // Starting from a dead player makes the outcome visible: alive would turn true if
             // respawn() went on after the signal.
             hero->set_alive(false);
             hero->sigRespawned->add(lang::detached([&hero] { hero->destroy(); }));
             hero->respawn();
             EXPECT_FALSE(hero->get_alive()) << "not brought back";
         }},
        {"Player::defeat, the defeat's listener destroys the player",
         [this] {
             auto hero = player();
             hero->sigDefeated->add(lang::detached([&hero](std::shared_ptr<QuvSprite>) { hero->destroy(); }));
             hero->defeat();
             // The listener alone makes this true, so the weight of the row lies in defeat()
             // returning at all after the player was destroyed under it.
             EXPECT_TRUE(hero->isDestroyed());
         }},
        {"Player::grabItem, the grab's listener destroys the player",
         [this] {
             auto hero = player();
             auto item = lang::make<Pickupable>(96, 112, level);
             hero->sigGrabbedItem->add(lang::detached([&hero] { hero->destroy(); }));
             hero->grabItem(item);
             // The item must not be left marked as carried by a player that no longer exists. It
             // was never added to the state, so the row destroys it.
             EXPECT_FALSE(item->carried);
             item->destroy();
         }},
        {"Player::step, the landing's listener destroys the player",
         [this] {
             auto hero = player();
             hero->sigLanded->add(
                 lang::detached([&hero](std::shared_ptr<game::entities::virtual_::Player>) { hero->destroy(); }));
             // The floor contact is set by hand before each step, in place of a collision. The
             // landing must come within three steps, and the loop ends at once when it does, so no
             // step starts on a destroyed player.
             for (int i = 0; i < 3 && !hero->isDestroyed(); ++i) {
                 hero->touching = arc::ArcObject::DOWN;
                 hero->step(gametest::EntityFixture::STEP);
             }
             EXPECT_TRUE(hero->isDestroyed()) << "it landed";
             EXPECT_EQ(hero->last, nullptr) << "as its destroy left it";
         }},
        {"Player::handleJumping, the jump's listener lets go of the player",
         [this] {
             auto                     hero = player();
             std::weak_ptr<HealthGuy> watched = hero;
             hero->sigJumped->add(lang::detached([&](std::shared_ptr<game::entities::virtual_::Player>) {
                 // Both owners have to go: the state's reference through the removal, then the
                 // local one. With either left, the player would outlive the call.
                 state->remove(hero, true);
                 hero = nullptr;
             }));
             // The key is pressed first so that the direct call below finds a jump to begin.
             // Calling it outside a step also means the state is not walking its members when the
             // listener removes one.
             press({&controls->jump});
             HealthGuy* jumper = hero.get();
             jumper->handleJumping();
             EXPECT_TRUE(watched.expired());
         }},
        {"BigBox::affect, the pull's listener destroys the box",
         [] {
             auto box = lang::make<BigBox>(96, 96, std::nullopt);
             box->sigAttracted->add(lang::detached([&box](auto) { box->destroy(); }));
             box->affect(120);
             // Same check as in pullDestroys: a pull that went on to set the speed would meet a
             // null velocity.
             EXPECT_EQ(box->velocity, nullptr) << "as its destroy left it";
         }},
        {"BigBox::stopMoving, the stop's listener lets go of the box",
         [] {
             auto                  box = lang::make<BigBox>(96, 96, std::nullopt);
             std::weak_ptr<BigBox> watched = box;
             // A pull sets this flag on a box, so the stop begins here as it would at the end of a
             // slide.
             box->isDangerous = true;
             box->sigStopped->add(lang::detached([&box](auto) { box = nullptr; }));
             BigBox* stopped = box.get();
             stopped->stopMoving();
             EXPECT_TRUE(watched.expired());
         }},
        {"GroundEnemy::affect, the pull's listener destroys the robot", [this] { pullDestroys(robot<BasicEnemy>()); }},
        {"FlyerEnemy::affect, the pull's listener destroys the robot", [this] { pullDestroys(robot<FlyerEnemy>()); }},
        {"GroundEnemy::onPatrolEnter in EnemyBase::update, the stop's listener destroys the robot",
         [this] { patrolDestroys(robot<BasicEnemy>()); }},
        {"FlyerEnemy::onPatrolEnter, the stop's listener destroys the robot",
         [this] { patrolDestroys(robot<FlyerEnemy>()); }},
        {"JumperEnemy::onPatrolEnter, the stop's listener destroys the robot",
         [this] { patrolDestroys(robot<JumperBot>()); }},
        {"EnemyBase::defeat, the defeat's listener lets go of the robot",
         [this] {
             auto                      enemy = robot();
             std::weak_ptr<BasicEnemy> watched = enemy;
             enemy->sigDefeated->add(lang::detached([&](std::shared_ptr<QuvSprite>) {
                 // As with the jumping player, the state's reference must go before the local one
                 // is the last.
                 state->remove(enemy, true);
                 enemy = nullptr;
             }));
             BasicEnemy* defeated = enemy.get();
             defeated->defeat();
             EXPECT_TRUE(watched.expired());
         }},
    };
    for (const Row& row : rows) {
        // Names the row in each failure message, since all rows report from the same test.
        SCOPED_TRACE(row.what);
        row.run();
        // By now the row's lambda has returned and its local gun pointer is gone, so the owner
        // goes last. Clearing it keeps a later row without a gun from destroying the same sprite
        // again.
        if (owner) owner->destroy();
        owner = nullptr;
    }
}

}  // namespace
