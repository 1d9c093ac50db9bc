/*
 * Runs the short-lived effect sprites through their lives: explosions, dust clouds, beams,
 * particle bursts and stun stars. Most tests follow one pattern: build the effect or its pool,
 * spawn or reset it at a point, step it by hand with a fixed time, and read position, offset,
 * frame and alive flag. Objects built through made are kept by the fixture and destroyed before
 * its base is torn down. Timing checks count updates, so the step length is part of what each one
 * expects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/PresentationFixture.h"
#include "game/helpers/effects/Beam.h"
#include "game/helpers/effects/DizzyStars.h"
#include "game/helpers/effects/DustBox.h"
#include "game/helpers/effects/Dustcloud.h"
#include "game/helpers/effects/ExEmitter.h"
#include "game/helpers/effects/Explosion.h"
#include "game/helpers/effects/TempSpriteSpawner.h"
#include "lang/Error.h"

using namespace game::helpers::effects;
using game::entities::virtual_::QuvSprite;

namespace gametest {
namespace {

constexpr double FRAME = 1 / 60.0;

/// A dust-free effect of two frames whose subclass keeps a finish listener of its own.
class OwnListenerEffect : public TempSprite {
public:
    static constexpr const char* CLASS_NAME = "test.OwnListenerEffect";
    void                         construct() {
                                TempSprite::construct();
                                // Set before initGraphics, so a listener is already in place when
                                // the effect sets itself up. The test expects it to be kept, which
                                // also means that the end of the animation no longer kills the
                                // sprite.
                                animation->finishCallback = lang::detached([this](const std::optional<std::string>&) { ++ends; });
                                initGraphics("assets/images/explosion.png", 16, 16, 2);
    }
    int ends = 0;
};

class EffectSpritesTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The spawn test asks whether the explosion sound was played, so the sounds have to be
        // loaded before any effect is spawned.
        loadSoundsAsPlayDoes();
    }
    void TearDown() override {
        for (auto& d : destroyables) d->destroy();
        PresentationFixture::TearDown();
    }
    // Builds an object and records it for TearDown, so a test that stops early at a failed
    // assertion still has its effects destroyed.
    template <class T, class... A>
    std::shared_ptr<T> made(A&&... args) {
        auto t = lang::make<T>(std::forward<A>(args)...);
        destroyables.push_back(t);
        return t;
    }
    static int  frameOf(const arc::ArcSprite& s) { return s.animation->get_frameIndex(); }
    static void run(arc::ArcBasic& b, int updates, double elapsed = FRAME) {
        for (int i = 0; i < updates; ++i) b.update(elapsed);
    }

    std::vector<std::shared_ptr<arc::ArcBasic>> destroyables;
};

TEST_F(EffectSpritesTest, SpawnedExplosionsTakeThePoolInRotationAndDieWithTheirAnimation) {
    // Without a size argument the pool holds three sprites, built in advance and dead until they
    // are spawned.
    auto pool = made<TempSpriteSpawner>(lang::Class::of<Explosion>());
    ASSERT_EQ(pool->length, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(pool->at(i)->get_alive());
    auto first = std::dynamic_pointer_cast<Explosion>(pool->at(0));
    ASSERT_TRUE(first);

    pool->spawn(100, 50);
    EXPECT_TRUE(played("explosion"));
    EXPECT_EQ(first->get_x(), 100);
    // The sprite's x stays at the spawn point and the offset shifts the picture: half of 16 is 8
    // in both directions.
    EXPECT_EQ(first->offset->get_x(), 8) << "the picture is centred on the point";
    EXPECT_EQ(first->offset->get_y(), 8);
    EXPECT_EQ(first->get_width(), 16);
    // Four steps of 1/16 s bring the explosion to frame 3, its last; the single step further down
    // ends it.
    run(*pool, 4, 1 / 16.0);
    EXPECT_EQ(frameOf(*first), 3);
    // These two spawns use up the second and third members, so the one at 30 comes back to the
    // first while it is still running.
    pool->spawn(10, 10);
    pool->spawn(20, 10);
    pool->spawn(30, 10);
    EXPECT_EQ(first->get_x(), 30) << "the fourth spawn takes the first member again";
    EXPECT_EQ(frameOf(*first), 3) << "a run still going goes on from its frame";
    EXPECT_TRUE(first->get_alive());
    run(*first, 1, 1 / 16.0);
    EXPECT_FALSE(first->get_alive()) << "dies after its last frame has been shown";

    // The rotation goes on from where it stood: 40 and 50 go to the second and third members, and
    // 60 revives the first.
    pool->spawn(40, 10);
    pool->spawn(50, 10);
    pool->spawn(60, 10);
    EXPECT_EQ(frameOf(*first), 0) << "an ended animation starts again at frame 0";
}

TEST_F(EffectSpritesTest, AnEffectKeepsItsOwnFinishListenerAndOtherAnimationsDoNotKillIt) {
    auto effect = made<OwnListenerEffect>();
    effect->activate(0, 0);
    run(*effect, 3, 1 / 16.0);
    // The animation has ended once and the sprite still lives, since its own listener only counts.
    // Calling animDone by hand then shows that the kill depends on the animation's name: "default"
    // kills, "other" does not.
    EXPECT_EQ(effect->ends, 1);
    EXPECT_TRUE(effect->get_alive());
    effect->animDone(std::string("other"));
    EXPECT_TRUE(effect->get_alive());
    effect->animDone(std::string("default"));
    EXPECT_FALSE(effect->get_alive());
}

TEST_F(EffectSpritesTest, AnEmptyPoolIsRefused) {
    EXPECT_THROW(lang::make<TempSpriteSpawner>(lang::Class::of<Explosion>(), 0), lang::Error);
    EXPECT_THROW(lang::make<TempSpriteSpawner>(lang::Class::of<Dustcloud>(), 2), lang::Error)
        << "not an effect sprite class";
}

TEST_F(EffectSpritesTest, DustCloudsStandOnTheFeetAndTheFourthRequestIsDropped) {
    auto box = lang::make<DustBox>();
    auto player = made<QuvSprite>(96, 48);
    player->makeGraphic(16, 24);
    player->setFixedValues();
    // The box itself is not recorded for teardown, but its sprites are.
    for (const auto& c : *box->get__sprites()->members) destroyables.push_back(c);
    // Three requests fill the pool and the fourth finds no dead cloud. Unlike the explosion pool,
    // this one does not take over a sprite that is still alive.
    for (int i = 0; i < 4; ++i) box->spawnJumpCloud(player);
    auto cloud = box->get__sprites()->at(0);
    // The point is the middle of the player's lower edge: 96 plus half the width of 16, and 48
    // plus the height of 24.
    EXPECT_EQ(cloud->get_x(), 96 + 8);
    EXPECT_EQ(cloud->get_y(), 48 + 24);
    EXPECT_EQ(cloud->offset->get_x(), 10);
    EXPECT_EQ(cloud->offset->get_y(), 8) << "the picture's bottom centre is the point";
    EXPECT_EQ(cloud->animation->get_name(), std::optional<std::string>("default"));
    for (const auto& c : *box->get__sprites()->members) EXPECT_TRUE(c->get_alive());

    int updates = 0;
    // The limit of 100 keeps a cloud that never dies from hanging the test. Six frames at 30 per
    // second last 0.2 s, which is 12 updates of 1/60 s.
    while (cloud->get_alive() && updates < 100) {
        box->get__sprites()->update(FRAME);
        ++updates;
    }
    EXPECT_EQ(updates, 12) << "six frames at 30 per second";
    // All clouds were spawned together and have died by now, so the first member is free for the
    // turn cloud, which takes its side from the player's direction.
    player->set__dir(-1);
    box->spawnTurnCloud(player);
    EXPECT_EQ(cloud->animation->get_name(), std::optional<std::string>("left"));

    struct Kind {
        int         type;
        const char* name;
    };
    // The type 7 matches none of the other kinds and ends up with the "left" animation.
    for (Kind k : {Kind{0, "default"}, Kind{1, "land"}, Kind{DustBox::RIGHT, "right"}, Kind{DustBox::LEFT, "left"},
                   Kind{7, "left"}}) {
        auto c = made<Dustcloud>();
        c->spawn(0, 0, k.type);
        EXPECT_EQ(c->animation->get_name(), std::optional<std::string>(k.name)) << k.type;
    }
    auto left = made<Dustcloud>();
    EXPECT_EQ(left->animation->getByName("left")->get_numFrames(), 2) << "indices past the sheet are dropped";
}

TEST_F(EffectSpritesTest, ABeamStandsOnItsPointAndFadesByAFifthEachUpdate) {
    auto beam = made<Beam>();
    EXPECT_DOUBLE_EQ(beam->get_alpha(), 0.6);
    EXPECT_EQ(beam->get_width(), 12);
    EXPECT_EQ(beam->get_height(), 480);
    beam->kill();
    beam->reset(100, 200);
    EXPECT_TRUE(beam->get_alive());
    // The beam is centred across the point and ends on it: 100 - 12 / 2 is 94, and 200 - 480 is
    // -280.
    EXPECT_EQ(beam->get_x(), 94);
    EXPECT_EQ(beam->get_y(), -280);
    std::vector<double> alphas{beam->get_alpha()};
    for (int i = 0; i < 5; ++i) {
        beam->update(FRAME);
        alphas.push_back(beam->get_alpha());
    }
    // From 0.8 the alpha falls by 0.2 an update: 0.6, 0.4, 0.2, 0. The value at index 4 may miss 0
    // by a rounding error, so it is compared with a tolerance; the one after it must be exactly 0.
    EXPECT_DOUBLE_EQ(alphas[0], 0.8);
    EXPECT_NEAR(alphas[1], 0.6, 1e-12);
    EXPECT_NEAR(alphas[3], 0.2, 1e-12);
    EXPECT_NEAR(alphas[4], 0, 1e-12);
    EXPECT_EQ(alphas[5], 0.0);
    // These bring the total to 10 updates, and the next three to 13, on either side of the twelve
    // that the animation takes. The beam is thus invisible for a while before it dies.
    run(*beam, 5);
    EXPECT_TRUE(beam->get_alive());
    run(*beam, 3);
    EXPECT_FALSE(beam->get_alive()) << "three frames at 15 per second: 0.2 s, about twelve updates";
}

TEST_F(EffectSpritesTest, TheBurstFiresSixParticlesAtTheCentreOnTheNextUpdate) {
    auto emitter = made<ExEmitter>();
    auto robot = made<QuvSprite>();
    robot->makeGraphic(15, 16);
    // The centre is 100.6 + 7.5 = 108.1 across and 50 + 8 = 58 down, and the emitter stands on the
    // whole pixel, 108.
    robot->setPosition(100.6, 50);
    emitter->detonateObject(*robot);
    EXPECT_EQ(emitter->x, 108);
    EXPECT_EQ(emitter->y, 58);
    EXPECT_EQ(emitter->length, 6);
    int alive = 0;
    for (int i = 0; i < emitter->length; ++i) alive += emitter->at(i)->get_exists();
    EXPECT_EQ(alive, 0) << "nothing leaves in the same update";
    // The robot moves away between the call and the update, so particles found near 108, 58 prove
    // that the centre was fixed when the burst was requested.
    robot->setPosition(0, 0);
    emitter->update(FRAME);
    for (int i = 0; i < emitter->length; ++i) {
        auto p = emitter->at(i);
        EXPECT_TRUE(p->get_alive());
        // The direction is free but the speed is not. At 300 pixels per second one step covers 5
        // pixels, which is the distance allowed below.
        EXPECT_NEAR(std::hypot(p->velocity->get_x(), p->velocity->get_y()), 300, 1e-9);
        EXPECT_GE(p->lifespan, 0.1);
        EXPECT_LE(p->lifespan, 0.2);
        // Centred on the point fixed when fired (at most one step of flight away from it).
        EXPECT_LE(std::hypot(p->get_x() + 2 - 108, p->get_y() + 2 - 58), 300 * FRAME + 1e-9);
    }
}

TEST_F(EffectSpritesTest, StunStarsCountDownFromThreeAndIgnoreOtherCounts) {
    auto stars = made<DizzyStars>();
    EXPECT_FALSE(stars->get_alive());
    EXPECT_EQ(stars->fixCenterH, 8);
    EXPECT_EQ(stars->fixHeight, 9);
    // A count chosen before reset does not last: reset brings the stars to life with the animation
    // for three.
    stars->showStars(2);
    stars->reset(100, 41);
    EXPECT_TRUE(stars->get_alive());
    EXPECT_EQ(stars->animation->get_name(), std::optional<std::string>("spin3"));
    EXPECT_EQ(frameOf(*stars), 20);
    // Each step of 0.11 s moves the spin on by one frame, from 20 to 23, so a restarted animation
    // would show up as frame 20.
    run(*stars, 3, 0.11);
    int spinning = frameOf(*stars);
    EXPECT_EQ(spinning, 23);
    stars->showStars(3);
    stars->showStars(0);
    stars->showStars(4);
    EXPECT_EQ(frameOf(*stars), spinning) << "the same count or another number changes nothing";
    stars->showStars(1);
    EXPECT_EQ(frameOf(*stars), 0);
}

}  // namespace
}  // namespace gametest
