// The call-out table of the game's entities that tell a signal and go on with themselves: the player and its gun,
// bullets, power-ups, the box, the robots and the path movers, each set up and called as the play state does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/ArcObject.h"
#include "arc/ArcState.h"
#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcPath.h"
#include "arc/util/ArcBaseSignal.h"
#include "game/entities/ChargeGun.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/magnetics/BigBox.h"
#include "game/entities/magnetics/enemies/BasicEnemy.h"
#include "game/entities/magnetics/enemies/FlyerEnemy.h"
#include "game/entities/magnetics/enemies/JumperBot.h"
#include "game/entities/players/HealthGuy.h"
#include "game/entities/virtual/Bullet.h"
#include "game/entities/virtual/GunTestAccess.h"
#include "game/entities/virtual/PathMover.h"
#include "game/entities/virtual/PathMoverTestAccess.h"
#include "game/entities/virtual/Pickupable.h"
#include "game/entities/virtual/Powerup.h"
#include "game/entities/virtual/enemies/JumperEnemyTestAccess.h"
#include "lang/Delegate.h"
#include "lang/Step.h"
#include "lifetime/CallOutTable.h"

namespace playRows {

using namespace game::entities;
using namespace game::entities::magnetics;
using namespace game::entities::magnetics::enemies;
using namespace game::entities::players;
using namespace game::entities::virtual_;
using namespace game::entities::virtual_::enemies;
using lifetime::Callee;
using lifetime::CallOutRow;

using Body = std::function<void()>;

/// The game's entities without the running loop, for one row: the entity under call (`raw`), held by `held` and
/// by the group or entity the game keeps it in, and the listener's own object (`ear`), which `ear` alone holds.
struct PlayScene : gametest::EntityFixture {
    PlayScene() { SetUp(); }
    ~PlayScene() override {
        if (held) held->destroy();
        if (hero) hero->destroy();
        if (item) item->destroy();
        TearDown();
        for (arc::ArcPoint* point : points) point->put();
    }
    void TestBody() override {}
    using EntityFixture::advance;
    using EntityFixture::controls;
    using EntityFixture::level;
    using EntityFixture::press;
    using EntityFixture::state;
    using EntityFixture::STEP;

    /// The entity under call, held by `held` and by what `letGo` lets go of.
    template <class T>
    void hold(const std::shared_ptr<T>& entity, std::function<void()> others) {
        held = entity;
        raw = entity.get();
        watched = entity;
        letGo = std::move(others);
    }
    /// The entity, a member of the state as the play state makes its entities.
    template <class T>
    void holdInState(const std::shared_ptr<T>& entity) {
        state->add(entity);
        hold(entity, [this] { state->remove(held); });
    }
    template <class T>
    T& as() const {
        return dynamic_cast<T&>(*raw);
    }
    /// The entity's last owner lets it go.
    void dropEntity() {
        letGo();
        held = nullptr;
    }

    lifetime::Journal               journal;
    std::shared_ptr<arc::ArcBasic>  ear = lang::make<arc::ArcBasic>();
    std::shared_ptr<arc::ArcObject> held;
    arc::ArcObject*                 raw = nullptr;
    std::weak_ptr<arc::ArcObject>   watched;
    std::function<void()>           letGo;
    /// The player whose gun or bullet is the entity, the bullet the gun's next shot fires, the thing to grab.
    std::shared_ptr<HealthGuy>  hero;
    std::shared_ptr<Bullet>     bullet;
    std::shared_ptr<Pickupable> item;
    std::vector<arc::ArcPoint*> points;
    /// The entity's y before the call.
    double heightBefore = 0;
};

/// Adds `body` to the signal, as a listener of `owner` when there is one (one that reads it, so a call that reached
/// it once freed would read freed memory), else as a plain one.
template <class... A>
void listen(arc::ArcBaseSignal<A...>& signal, arc::ArcBasic* owner, Body body) {
    if (!owner) {
        signal.add(lang::detached([body = std::move(body)](A...) { body(); }));
        return;
    }
    signal.add(lang::Delegate<void(A...)>::of(owner, [owner, body = std::move(body)](A...) {
        ++owner->ID;
        body();
    }));
}

using Listen = std::function<void(PlayScene&, arc::ArcBasic*, Body)>;
using Check = std::function<bool(PlayScene&)>;

/// Listens to the entity's signal `signal`.
template <class E, class S>
Listen on(std::shared_ptr<S> E::*signal) {
    return [signal](PlayScene& s, arc::ArcBasic* owner, Body body) {
        listen(*(s.as<E>().*signal), owner, std::move(body));
    };
}

/// One member that tells a signal and goes on: how the play state makes the entity and calls it, which signal the
/// call tells, what the rest of the call leaves on a caller that lives on, and what shows that a destroyed one
/// stopped at the signal.
struct PlayCall {
    const char*                     member;
    std::function<void(PlayScene&)> make;
    Listen                          listen;
    std::function<void(PlayScene&)> call;
    Check                           wentOn;
    Check                           stopped;
};

// --- the entities as the play state makes them

/// The player in the state, as the level's start makes it; its first step enters its first state.
std::shared_ptr<HealthGuy> makeHero(PlayScene& s) {
    auto made = lang::make<HealthGuy>(s.state.get(), 96, 96, s.level, s.controls);
    s.state->add(made);
    return made;
}
void heroInState(PlayScene& s) {
    s.holdInState(makeHero(s));
}
/// The player after its first step, which enters its first state: in the air.
void airborneHero(PlayScene& s) {
    heroInState(s);
    s.as<Player>().step(PlayScene::STEP);
}
/// The player after a step on the floor, standing.
void standingHero(PlayScene& s) {
    airborneHero(s);
    s.raw->touching = arc::ArcObject::DOWN;
    s.as<Player>().step(PlayScene::STEP);
}
/// The player's gun, which the player holds alone; `bullet` is the one its next shot fires.
void heroGun(PlayScene& s) {
    s.hero = makeHero(s);
    s.hold(s.hero->gun, [&s] { s.hero->gun = nullptr; });
    s.bullet = s.hero->gun->ammoPool->getFirstDead();
}
/// A bullet the player's gun fired, which the gun's pool holds.
void flyingBullet(PlayScene& s) {
    s.hero = makeHero(s);
    const auto& gun = s.hero->gun;
    gun->fire();
    s.hold(GunTestAccess::currentBullet(*gun),
           [&s] { s.hero->gun->ammoPool->remove(std::dynamic_pointer_cast<Bullet>(s.held), true); });
}
/// A robot in the state; `patrolling` has had its first update, which enters its patrol.
template <class T>
std::function<void(PlayScene&)> robot(bool patrolling) {
    return [patrolling](PlayScene& s) {
        s.holdInState(lang::make<T>(s.state.get(), 96, 96));
        if (patrolling) s.advance();
    };
}
/// A power-up spawned in the state that has faded in, so that it may be collected.
void spawnedPowerup(PlayScene& s) {
    auto made = lang::make<Powerup>(0, 0, PU::score);
    s.holdInState(made);
    made->spawn(40, 40);
    for (int i = 0; i < 120 && !made->collectable; ++i) s.advance();
    ASSERT_TRUE(made->collectable);
}
void box(PlayScene& s) {
    s.holdInState(lang::make<BigBox>(96, 96, std::nullopt));
}
/// A moving mover on a path of one point, at its centre, which its first update reaches and so completes.
std::shared_ptr<PathMover> makeMover(PlayScene& s) {
    s.points.push_back(arc::ArcPoint::get(40, 40));
    auto made = lang::make<PathMover>(32, 32, PathMover::Points{s.points.back()});
    made->makeGraphic(16, 16);
    made->startMoving();
    return made;
}
void mover(PlayScene& s) {
    s.holdInState(makeMover(s));
}
/// The path's completion, the mover's only callback; a second mover, whose path completes in the same step, stands
/// for the rest of the step.
void onComplete(PlayScene& s, arc::ArcBasic* owner, Body body) {
    if (owner) {
        s.as<PathMover>().get_movePath()->onComplete =
            arc::ArcPath::Callback::of(owner, [owner, body = std::move(body)](arc::ArcPath*) {
                ++owner->ID;
                body();
            });
        return;
    }
    auto other = makeMover(s);
    other->get_movePath()->onComplete = lang::detached([body = std::move(body)](arc::ArcPath*) { body(); });
    s.state->add(other);
}

// --- what the rest of the call leaves

bool alive(PlayScene& s) {
    return s.raw->get_alive();
}
bool dead(PlayScene& s) {
    return !s.raw->get_alive();
}
bool dangerous(PlayScene& s) {
    return s.as<Magnetic>().isDangerous;
}
bool harmless(PlayScene& s) {
    return !s.as<Magnetic>().isDangerous;
}
/// The shot's bullet was tinted, placed and launched.
bool launched(PlayScene& s) {
    return s.bullet->get_alive() && s.bullet->velocity->get_x() != 0;
}
bool notLaunched(PlayScene& s) {
    return !s.bullet->get_alive();
}
/// The rest of a step moves the entity from where it stood before the call.
bool moved(PlayScene& s) {
    return s.raw->get_y() != s.heightBefore;
}
bool stood(PlayScene& s) {
    return s.raw->get_y() == s.heightBefore;
}

std::vector<PlayCall> playCalls() {
    return {
        {"Gun::fire", heroGun, on(&Gun::sigFired), [](PlayScene& s) { s.as<Gun>().fire(); }, launched, notLaunched},
        {"ChargeGun::releaseTrigger",
         [](PlayScene& s) {
             heroGun(s);
             s.as<ChargeGun>().pullTrigger();
             s.as<ChargeGun>().charge = 0.5;
         },
         on(&Gun::sigFired), [](PlayScene& s) { s.as<ChargeGun>().releaseTrigger(); },
         [](PlayScene& s) { return !s.as<ChargeGun>().get__triggerPulled() && s.as<ChargeGun>().charge == 0; },
         [](PlayScene& s) { return s.as<ChargeGun>().get__triggerPulled() && notLaunched(s); }},
        {"Bullet::handleHit", flyingBullet, on(&Bullet::sigHit),
         [](PlayScene& s) { s.as<Bullet>().handleHit(nullptr); }, dead, alive},
        {"QuvSprite::kill", robot<BasicEnemy>(true), on(&QuvSprite::sigKilled),
         [](PlayScene& s) { s.as<QuvSprite>().kill(); }, dead, alive},
        {"Powerup::collect", spawnedPowerup, on(&Powerup::sigCollected),
         [](PlayScene& s) { s.as<Powerup>().collect(); }, dead, alive},
        {"Player::respawn",
         [](PlayScene& s) {
             heroInState(s);
             s.raw->set_alive(false);
         },
         on(&Player::sigRespawned), [](PlayScene& s) { s.as<Player>().respawn(); }, alive, dead},
        // Squashed between floor and ceiling in its step.
        {"Player::defeat", airborneHero, on(&QuvSprite::sigDefeated),
         [](PlayScene& s) {
             s.raw->touching = arc::ArcObject::UP | arc::ArcObject::DOWN;
             s.as<Player>().step(PlayScene::STEP);
         },
         [](PlayScene& s) { return dead(s) && !s.as<Player>().get_canCollide(); }, alive},
        {"Player::grabItem",
         [](PlayScene& s) {
             heroInState(s);
             s.item = lang::make<Pickupable>(96, 112, s.level);
         },
         on(&Player::sigGrabbedItem), [](PlayScene& s) { s.as<Player>().grabItem(s.item); },
         [](PlayScene& s) { return s.item->carried; }, [](PlayScene& s) { return !s.item->carried; }},
        // The jump of a standing player, in its step.
        {"Player::handleJumping",
         [](PlayScene& s) {
             standingHero(s);
             s.press({&s.controls->jump});
         },
         on(&Player::sigJumped), [](PlayScene& s) { s.as<Player>().step(PlayScene::STEP); }, moved, stood},
        // The landing, the state machine's Idle entering.
        {"Player::step",
         [](PlayScene& s) {
             airborneHero(s);
             s.raw->touching = arc::ArcObject::DOWN;
         },
         on(&Player::sigLanded), [](PlayScene& s) { s.as<Player>().step(PlayScene::STEP); }, moved, stood},
        {"BigBox::affect", box, on(&Magnetic::sigAttracted), [](PlayScene& s) { s.as<BigBox>().affect(120); },
         [](PlayScene& s) { return dangerous(s) && s.raw->velocity->get_x() == 120; }, harmless},
        {"BigBox::stopMoving",
         [](PlayScene& s) {
             box(s);
             s.as<BigBox>().isDangerous = true;
         },
         on(&Magnetic::sigStopped), [](PlayScene& s) { s.as<BigBox>().stopMoving(); }, harmless, dangerous},
        {"EnemyBase::defeat", robot<BasicEnemy>(true), on(&QuvSprite::sigDefeated),
         [](PlayScene& s) { s.as<EnemyBase>().defeat(); },
         [](PlayScene& s) { return dead(s) && !s.as<EnemyBase>().get_canCollide(); }, alive},
        // The patrol is entered by the robot's first update, in the state's step.
        {"EnemyBase::onPatrolEnter", robot<BasicEnemy>(false), on(&Magnetic::sigStopped),
         [](PlayScene& s) { s.advance(); }, dangerous, harmless},
        {"EnemyBase::update", robot<BasicEnemy>(false), on(&Magnetic::sigStopped), [](PlayScene& s) { s.advance(); },
         moved, stood},
        {"GroundEnemy::affect", robot<BasicEnemy>(true), on(&Magnetic::sigAttracted),
         [](PlayScene& s) { s.as<GroundEnemy>().affect(120); },
         [](PlayScene& s) { return s.raw->velocity->get_x() == 120 && s.raw->velocity->get_y() == 0; },
         [](PlayScene& s) { return s.raw->velocity == nullptr; }},
        {"GroundEnemy::onPatrolEnter", robot<BasicEnemy>(false), on(&Magnetic::sigStopped),
         [](PlayScene& s) { s.advance(); },
         [](PlayScene& s) { return s.raw->velocity->get_x() == s.as<EnemyBase>().patrolSpeed; }, harmless},
        // A robot past the left edge, which its update wraps to the right.
        {"GroundEnemy::update",
         [](PlayScene& s) {
             robot<BasicEnemy>(false)(s);
             s.raw->set_x(-40);
         },
         on(&Magnetic::sigStopped), [](PlayScene& s) { s.advance(); }, [](PlayScene& s) { return s.raw->get_x() > 0; },
         [](PlayScene& s) { return s.raw->get_x() == -40; }},
        {"FlyerEnemy::affect", robot<FlyerEnemy>(true), on(&Magnetic::sigAttracted),
         [](PlayScene& s) { s.as<FlyerEnemy>().affect(120); },
         [](PlayScene& s) { return s.raw->acceleration->get_y() == FlyerEnemy::GRAVITY; },
         [](PlayScene& s) { return s.raw->acceleration == nullptr; }},
        {"FlyerEnemy::onPatrolEnter", robot<FlyerEnemy>(false), on(&Magnetic::sigStopped),
         [](PlayScene& s) { s.advance(); }, [](PlayScene& s) { return s.raw->velocity->get_y() != 0; }, harmless},
        // The flight turns against the horizontal motion its patrol started.
        {"FlyerEnemy::update", robot<FlyerEnemy>(false), on(&Magnetic::sigStopped), [](PlayScene& s) { s.advance(); },
         [](PlayScene& s) { return s.as<FlyerEnemy>().flightDir.x == -1; },
         [](PlayScene& s) { return s.as<FlyerEnemy>().flightDir.x == 1; }},
        {"JumperEnemy::onPatrolEnter", robot<JumperBot>(false), on(&Magnetic::sigStopped),
         [](PlayScene& s) { s.advance(); },
         [](PlayScene& s) { return s.as<JumperBot>().animation->get_name() == "patrol"; }, harmless},
        // A jumper dropping through a platform, whose update counts the drop down.
        {"JumperEnemy::update",
         [](PlayScene& s) {
             robot<JumperBot>(false)(s);
             s.as<JumperEnemy>().dropThrough();
         },
         on(&Magnetic::sigStopped), [](PlayScene& s) { s.advance(); },
         [](PlayScene& s) {
             return JumperEnemyTestAccess::dropThroughTimer(s.as<JumperEnemy>()) == JumperEnemy::DROPTHROUGH_FRAMES - 1;
         },
         [](PlayScene& s) {
             return JumperEnemyTestAccess::dropThroughTimer(s.as<JumperEnemy>()) == JumperEnemy::DROPTHROUGH_FRAMES;
         }},
        // The mover passed a point, and turns to the way it moves.
        {"PathMover::update", mover, onComplete, [](PlayScene& s) { s.advance(); },
         [](PlayScene& s) { return PathMoverTestAccess::prevNodeIndex(s.as<PathMover>()) == 0; },
         [](PlayScene& s) { return PathMoverTestAccess::prevNodeIndex(s.as<PathMover>()) == 1; }},
    };
}

/// What the listener under test does to its own object, or to the entity (destroys it, or lets it go).
void hear(PlayScene& s, Callee callee, bool destroyEntity) {
    ++s.journal.calls;
    if (!s.ear) {
        ++s.journal.afterGone;
        return;
    }
    switch (callee) {
        case Callee::DestroysItsObject:
            s.ear->destroy();
            break;
        case Callee::DropsItsObject:
            s.ear = nullptr;
            break;
        case Callee::EndsItsCaller:
            if (destroyEntity) {
                s.raw->destroy();
            } else {
                s.dropEntity();
                EXPECT_FALSE(s.watched.expired()) << "the call holds the entity it is in";
            }
            break;
        case Callee::ObjectDroppedBefore:
            break;
    }
}

/// One case: the listener under test, then a second one of the same signal, which counts the rest of the dispatch;
/// the call runs in a frame, as the game's loop runs it.
void playCase(const PlayCall& c, Callee callee, bool destroyEntity) {
    PlayScene s;
    c.make(s);
    ASSERT_TRUE(s.raw);
    const std::weak_ptr<arc::ArcBasic> earGone = s.ear;
    c.listen(s, s.ear.get(), [&s, callee, destroyEntity] { hear(s, callee, destroyEntity); });
    c.listen(s, nullptr, [&s] { ++s.journal.others; });
    if (callee == Callee::ObjectDroppedBefore) s.ear = nullptr;
    const bool endsEntity = callee == Callee::EndsItsCaller;
    {
        lang::Step frame;
        s.heightBefore = s.raw->get_y();
        c.call(s);
        EXPECT_EQ(s.journal.calls, callee == Callee::ObjectDroppedBefore ? 0 : 1);
        EXPECT_EQ(s.journal.afterGone, 0) << "nothing was called after its owner had gone";
        if (endsEntity && destroyEntity) {
            EXPECT_TRUE(c.stopped(s)) << "the destroyed entity stopped at the signal";
        } else {
            EXPECT_TRUE(c.wentOn(s)) << "the rest of the call ran";
            EXPECT_EQ(s.journal.others, 1) << "the signal's next listener had its turn";
        }
    }
    if (endsEntity && !destroyEntity) {
        EXPECT_TRUE(s.watched.expired()) << "the dropped entity went once the step was over";
    }
    if (callee != Callee::EndsItsCaller) {
        EXPECT_FALSE(s.watched.expired()) << "the entity lives on";
    }
    if (callee == Callee::DropsItsObject || callee == Callee::ObjectDroppedBefore) {
        EXPECT_TRUE(earGone.expired());
    }
}

std::vector<CallOutRow> rows() {
    std::vector<CallOutRow> all;
    for (const PlayCall& c : playCalls()) {
        for (Callee callee : {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::ObjectDroppedBefore}) {
            all.push_back({c.member, callee, [c, callee] { playCase(c, callee, false); }});
        }
        all.push_back({c.member, Callee::EndsItsCaller, [c] {
                           for (bool destroyEntity : {true, false}) {
                               SCOPED_TRACE(destroyEntity ? "the listener destroys the entity" : "it lets it go");
                               playCase(c, Callee::EndsItsCaller, destroyEntity);
                           }
                       }});
    }
    return all;
}

}  // namespace playRows

using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Play, CallOutTable, testing::ValuesIn(playRows::rows()), lifetime::rowName);
