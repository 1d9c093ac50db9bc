/*
 * Checks how an emitter launches, times and recycles its particles. Calling start only arms the
 * emitter; launches happen in update, or directly through emitParticle, and once the last one is
 * out the emitter waits for its particles before it dies. Random values are checked by replaying
 * the same draws on a second generator with the same seed, so the number and order of draws are
 * part of what is tested. Emitters registered in the fixture are destroyed by its teardown, the
 * others by the test that makes them.
 */
#include "arc/effects/particles/ArcTypedEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/effects/particles/ArcParticle.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcRandom.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

constexpr int    SEED = 20240611;
constexpr double STEP = 1.0 / 60;

class ArcEmitterTest : public test::EngineFixture {
protected:
    // A generator freshly seeded for each test lets a reference generator start from the same
    // state, whatever ran before.
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
        ArcG::random = lang::make<ArcRandom>(SEED);
    }
    // Emitters are destroyed while the bitmap front end still exists; it is reset and dropped
    // after them.
    void TearDown() override {
        for (auto& e : made) e->destroy();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
    // Makes an emitter with a pool of that many particles, not yet started, and keeps it in made
    // so that teardown destroys it.
    std::shared_ptr<ArcEmitter> emitter(int particles, double x = 0, double y = 0) {
        auto e = lang::make<ArcEmitter>(x, y);
        e->makeParticles(4, 4, 0xFFFFFFFF, particles);
        made.push_back(e);
        return e;
    }
    /// The game's enemy burst: six white 4 x 4 particles at speed 300 living 0.1 to 0.2 s.
    std::shared_ptr<ArcEmitter> burst(double x, double y) {
        auto e = emitter(6, x, y);
        e->speed.set(300, 300, 300, 300);
        e->lifespan.set(0.1, 0.2);
        return e;
    }
    // The count can be negative, which is read here as no living particle.
    static int living(ArcEmitter& e) { return std::max(e.countLiving(), 0); }

    std::vector<std::shared_ptr<ArcEmitter>> made;
};

TEST_F(ArcEmitterTest, BurstDrawsLifespanThenAngleForEachParticle) {
    auto e = burst(100, 60);
    EXPECT_FALSE(e->get_exists());
    e->start();
    e->update(STEP);
    ASSERT_EQ(living(*e), 6);

    // The same draws on a generator of the same seed: lifespan, then launch angle, per particle; nothing else.
    auto reference = lang::make<ArcRandom>(SEED);
    for (int i = 0; i < 6; ++i) {
        auto   p = e->at(i);
        // The two draws must stay in this order, lifespan before angle, and in particle order;
        // swapping them would shift every later value.
        double lifespan = reference->float_(0.1, 0.2);
        double radians = reference->float_(-180, 180) * M_PI / 180;
        EXPECT_DOUBLE_EQ(p->lifespan, lifespan) << i;
        EXPECT_DOUBLE_EQ(p->velocity->get_x(), std::cos(radians) * 300) << i;
        EXPECT_DOUBLE_EQ(p->velocity->get_y(), std::sin(radians) * 300) << i;
        EXPECT_FALSE(p->velocityRange.active);
        EXPECT_FALSE(p->scaleRange.active);
        EXPECT_FALSE(p->alphaRange.active);
        EXPECT_FALSE(p->colorRange.active);
        EXPECT_TRUE(p->angularVelocityRange.active);
        // Centred on the burst point, then moved by one step of its own update.
        EXPECT_NEAR(p->get_x(), 98 + std::cos(radians) * 300 * STEP, 1e-9) << i;
        // 58 is the burst's y of 60 less half the particle's height of 4. The added step shows
        // that the update which launches a particle also moves it.
        EXPECT_NEAR(p->get_y(), 58 + std::sin(radians) * 300 * STEP, 1e-9) << i;
    }
    // Equal seeds prove that nothing else was drawn: a range whose ends are the same, such as the
    // speed of 300, takes no random number.
    EXPECT_EQ(ArcG::random->get_currentSeed(), reference->get_currentSeed());
    EXPECT_FALSE(e->emitting);
    EXPECT_TRUE(e->get_waitForKill());
}

TEST_F(ArcEmitterTest, BurstParticlesDieAtTheirLifespanAndTheEmitterAfterTheLongest) {
    auto e = burst(0, 0);
    e->start();
    std::vector<double> lifespans;
    e->update(STEP);
    // Lifespans are drawn at launch, so they can be read only after the first update.
    for (int i = 0; i < 6; ++i) lifespans.push_back(e->at(i)->lifespan);

    // The particles have already aged one step within the update that launched them.
    double elapsed = STEP;
    // The limit of 20 steps merely keeps the test from hanging should the emitter fail to die.
    for (int step = 0; step < 20 && e->get_exists(); ++step) {
        e->update(STEP);
        elapsed += STEP;
        for (int i = 0; i < 6; ++i) {
            // Ages are summed steps: allow for the rounding of the sums.
            if (elapsed < lifespans[i] - 1e-9) {
                EXPECT_TRUE(e->at(i)->get_alive()) << i << " at " << elapsed;
            } else if (elapsed >= lifespans[i] + 1e-9) {
                EXPECT_FALSE(e->at(i)->get_alive()) << i << " at " << elapsed;
            }
        }
    }
    // The wait starts after the burst's step; the emitter dies in the first step whose wait exceeds 0.2 s: twelve
    // steps sum to just below 0.2, so it is the thirteenth.
    EXPECT_FALSE(e->get_exists());
    EXPECT_FALSE(e->get_alive());
    EXPECT_NEAR(elapsed, 14 * STEP, 1e-9);
}

TEST_F(ArcEmitterTest, ExplosionQuantities) {
    struct Case {
        std::vector<int> starts;
        int              launched;
    };
    // A quantity of 0 launches the whole pool of six, 3 launches three, and 10 is cut to the pool
    // size. Two starts before an update add up: 4 + 4 = 8, again cut to 6, where a replaced
    // quantity would give 4.
    for (const Case& c : {Case{{0}, 6}, Case{{3}, 3}, Case{{10}, 6}, Case{{4, 4}, 6}}) {
        auto e = emitter(6);
        for (int quantity : c.starts) e->start(true, 0.1, quantity);
        e->update(STEP);
        EXPECT_EQ(living(*e), c.launched) << c.starts.size() << " starts, first " << c.starts[0];
        EXPECT_TRUE(e->get_waitForKill());
        EXPECT_EQ(e->get_quantity(), 0);
    }
}

TEST_F(ArcEmitterTest, ContinuousLaunchesFollowTheGatheredTime) {
    struct Case {
        double           frequency;
        int              quantity;
        double           step;
        std::vector<int> launchesPerUpdate;
        bool             waitingAfter;
    };
    // With frequency 0.125 and steps of 0.3125, the first update launches 2 and keeps 0.0625; the
    // second reaches 0.375, launches 2 and keeps 0.125, because the time must exceed the
    // frequency; the third reaches 0.4375 and launches 3. These binary fractions are exact, so
    // rounding cannot blur the limit. Frequency 0 launches one per update. In the last case the
    // gathered time gives 3 launches although the quantity is 2: the limit does not cut an update
    // short.
    for (const Case& c : {Case{0.125, 0, 0.3125, {2, 2, 3}, false}, Case{0, 5, STEP, {1, 1, 1, 1, 1}, true},
                          Case{0.125, 2, 0.4375, {3}, true}}) {
        auto e = emitter(10);
        e->start(false, c.frequency, c.quantity);
        int before = 0;
        for (int expected : c.launchesPerUpdate) {
            e->update(c.step);
            // The difference equals the launches only while no particle dies between updates.
            EXPECT_EQ(living(*e) - before, expected) << "frequency " << c.frequency << " quantity " << c.quantity;
            before = living(*e);
        }
        EXPECT_EQ(e->get_waitForKill(), c.waitingAfter);
        EXPECT_EQ(e->emitting, !c.waitingAfter);
    }
}

TEST_F(ArcEmitterTest, KillDoesNotClearTheQuantity) {
    auto e = emitter(12);
    e->start(false, 0, 5);
    e->update(STEP);
    e->update(STEP);
    e->kill();
    EXPECT_EQ(living(*e), 0);
    EXPECT_FALSE(e->emitting);
    // The 5 of the killed run is still there, so this start brings the quantity to 10; a cleared
    // one would end the launches after 5 updates.
    e->start(false, 0, 5);
    EXPECT_TRUE(e->get_exists());
    // A restart after a kill brings back exists but not alive, and the emitter launches all the
    // same.
    EXPECT_FALSE(e->get_alive());
    for (int i = 0; i < 10; ++i) e->update(STEP);
    EXPECT_EQ(e->get_counter(), 10);
    EXPECT_TRUE(e->get_waitForKill());
}

TEST_F(ArcEmitterTest, SquareModeDrawsFourVelocityCoordinatesInOrder) {
    auto e = emitter(1, 10, 20);
    e->launchMode = ArcEmitterMode::SQUARE;
    // A single value gives a range without width, so the lifespan takes no draw and the reference
    // below starts with the velocity.
    e->lifespan.set(2);
    e->setSize(100, 0);
    auto p = e->emitParticle();
    ASSERT_NE(p, nullptr);
    auto   reference = lang::make<ArcRandom>(SEED);
    // Declarators are evaluated from left to right, so this replays start x, start y, end x, end
    // y. The launch position is drawn after them.
    double startX = reference->float_(-100, 100), startY = reference->float_(-100, 100);
    double endX = reference->float_(-100, 100), endY = reference->float_(-100, 100);
    double x = reference->float_(10, 110);
    EXPECT_DOUBLE_EQ(p->velocityRange.start->get_x(), startX);
    EXPECT_DOUBLE_EQ(p->velocityRange.start->get_y(), startY);
    EXPECT_DOUBLE_EQ(p->velocityRange.end->get_x(), endX);
    EXPECT_DOUBLE_EQ(p->velocityRange.end->get_y(), endY);
    // A particle sets off with the start of its velocity range.
    EXPECT_DOUBLE_EQ(p->velocity->get_x(), startX);
    EXPECT_TRUE(p->velocityRange.active);
    // The drawn point is the particle's centre, hence the 2 for half its width.
    EXPECT_DOUBLE_EQ(p->get_x(), x - 2);
    EXPECT_DOUBLE_EQ(p->get_y(), 18);  // a launch area 0 high draws nothing
    EXPECT_EQ(ArcG::random->get_currentSeed(), reference->get_currentSeed());
}

TEST_F(ArcEmitterTest, LaunchSettingsReachTheParticle) {
    auto e = emitter(1);
    e->launchAngle.active = false;
    e->speed.set(50, 50, 50, 50);
    e->lifespan.set(2);
    e->scale.set(2, 2, 4, 4, 2, 2, 4, 4);
    e->keepScaleRatio = true;
    e->alpha.set(1, 1, 0, 0);
    e->autoUpdateHitbox = true;
    e->set_solid(true);
    auto p = e->emitParticle();
    EXPECT_DOUBLE_EQ(p->velocity->get_x(), 50);
    // With the launch angle switched off, the whole speed goes along x.
    EXPECT_DOUBLE_EQ(p->velocity->get_y(), 0);
    // Both axes may take values from 2 to 4, so their being equal comes from keepScaleRatio and
    // not from the range.
    EXPECT_EQ(p->scale->get_x(), p->scale->get_y());
    EXPECT_EQ(p->scaleRange.end->get_x(), p->scaleRange.end->get_y());
    // The hitbox follows the scale: the 4 pixel graphic at a scale of 3, for example, would be 12
    // wide.
    EXPECT_DOUBLE_EQ(p->get_width(), 4 * p->scale->get_x());
    EXPECT_TRUE(p->alphaRange.active);
    EXPECT_EQ(p->alphaRange.start, 1);
    EXPECT_EQ(p->alphaRange.end, 0);
    EXPECT_EQ(p->get_allowCollisions(), ArcObject::ANY);
    EXPECT_TRUE(e->get_solid());
    e->allowCollisions = ArcObject::LEFT;
    // One open side is enough to count as solid; it does not take ANY.
    EXPECT_TRUE(e->get_solid());
}

TEST_F(ArcEmitterTest, DerivedSpinFollowsTheAngleRange) {
    auto e = emitter(2);
    e->ignoreAngularVelocity = true;
    e->angle.set(0, 0, 360, 360);
    e->lifespan.set(2);
    auto p = e->emitParticle();
    // The spin covers the angle range within the lifespan: (360 - 0) / 2 = 180 degrees per second.
    EXPECT_DOUBLE_EQ(p->angularVelocity, 180);
    EXPECT_FALSE(p->angularVelocityRange.active);

    // A lifespan that can be 0 would divide by zero: the particle does not spin instead of spinning by NaN.
    e->lifespan.set(0);
    auto still = e->emitParticle();
    EXPECT_EQ(still->angularVelocity, 0);
    EXPECT_FALSE(still->velocityRange.active);
    still->update(STEP);
    EXPECT_FALSE(std::isnan(still->get_x()));
    EXPECT_FALSE(std::isnan(still->get_angle()));
}

TEST_F(ArcEmitterTest, LaunchThatFindsNoParticleIsSkipped) {
    // Every particle alive and no way to make another.
    auto e = emitter(2);
    // Without a class the emitter cannot grow its pool, so with both particles alive a launch has
    // nothing to use.
    e->particleClass = nullptr;
    e->start(true);
    e->update(STEP);
    ASSERT_EQ(living(*e), 2);
    EXPECT_EQ(e->emitParticle(), nullptr);

    // A full capped group whose slot in turn is empty.
    auto capped = lang::make<ArcEmitter>(0, 0, 2);
    made.push_back(capped);
    capped->makeParticles(2, 2, 0xFFFFFFFF, 2);
    // Removing leaves an empty slot in place rather than closing the gap, so the group still
    // counts as full.
    capped->remove(capped->at(0));
    EXPECT_EQ(capped->emitParticle(), nullptr);
    // The failed launch used up its turn, so this one moves on to the second particle, without a
    // wait for it to die.
    EXPECT_NE(capped->emitParticle(), nullptr);
    capped->start(true, 0.1, 2);
    capped->update(STEP);
    // One of the two launches met the empty slot, yet the burst counts as done; a skipped launch
    // must not leave the emitter trying forever.
    EXPECT_FALSE(capped->emitting);
}

TEST_F(ArcEmitterTest, UncappedEmitterMakesAParticleWhenAllAreAlive) {
    auto e = emitter(1);
    e->emitParticle();
    auto extra = e->emitParticle();
    EXPECT_EQ(e->length, 2);
    // The extra particle is built from the class alone and has none of the graphics that
    // makeParticles hands out.
    EXPECT_EQ(extra->get_graphic(), nullptr);
}

/// A particle that may destroy itself in its emit hook, as a one-shot effect does.
class EndsOnEmit : public ArcParticle {
public:
    static constexpr const char* CLASS_NAME = "test.effects.EndsOnEmit";
    void                         onEmit() override {
        if (endsOnEmit) destroy();
    }
    bool endsOnEmit = false;
};

// Recycling gives a destroyed particle its new life, but not the points its destroy gave back: relaunching it would
// reset it through them.
TEST_F(ArcEmitterTest, AParticleThatDestroyedItselfInItsEmitIsNeverLaunchedAgain) {
    struct Case {
        const char* what;
        int         cap;
        int         particles;
        /// The ids of the particles the launches give ("new" for one made then, "none" for no launch).
        std::vector<std::string> launches;
    };
    // In the capped case the turns go round slots 0 and 1: the third launch lands on the destroyed
    // 0 and gives nothing, the fourth reaches 1 again.
    const std::vector<Case> cases = {
        {"an uncapped emitter makes a new particle", 0, 1, {"0", "new"}},
        {"a full capped emitter launches nothing at its turn", 2, 2, {"0", "1", "none", "1"}},
    };
    for (const Case& c : cases) {
        auto e = lang::make<ArcTypedEmitter<EndsOnEmit>>(0, 0, c.cap);
        e->makeParticles(2, 2, 0xFFFFFFFF, c.particles);
        // Numbering the pool tells its particles from one made later, whose ID is still negative.
        for (int i = 0; i < c.particles; ++i) e->at(i)->ID = i;
        e->at(0)->endsOnEmit = true;
        std::vector<std::string> launched;
        for (size_t i = 0; i < c.launches.size(); ++i) {
            auto particle = e->emitParticle();
            launched.push_back(!particle ? "none" : particle->ID < 0 ? "new" : std::to_string(particle->ID));
            // The first launch is left out because it returns the particle that has just destroyed
            // itself.
            if (i > 0 && particle) {
                EXPECT_FALSE(particle->isDestroyed()) << c.what;
            }
        }
        EXPECT_EQ(launched, c.launches) << c.what;
        e->destroy();
    }
}

TEST_F(ArcEmitterTest, FocusOnCentresTheLaunchArea) {
    auto e = emitter(0);
    auto target = lang::make<ArcObject>(100, 50, 10, 10);
    e->setSize(5, 3);
    e->focusOn(target.get());
    // The target's centre is (105, 55). The size of 5 x 3 is halved to whole numbers, 2 and 1,
    // which gives 103 and 54 rather than 102.5 and 53.5.
    EXPECT_DOUBLE_EQ(e->x, 103);
    EXPECT_DOUBLE_EQ(e->y, 54);
    target->destroy();
}

TEST_F(ArcEmitterTest, EndlessLifespanWaitsForever) {
    auto e = emitter(2);
    e->lifespan.set(0);
    e->start();
    // Ten seconds of updates: a lifespan of 0 means no end, so neither the particles nor the
    // waiting emitter may die.
    for (int i = 0; i < 600; ++i) e->update(STEP);
    EXPECT_TRUE(e->get_exists());
    EXPECT_EQ(living(*e), 2);
}

}  // namespace
}  // namespace arc
