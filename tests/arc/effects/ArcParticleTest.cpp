/*
 * Drives single particles through update() with hand-picked elapsed times and checks how their
 * ranges, motion and life follow from the age. The fixture puts a bitmap front end in place before
 * a test makes a particle. Particles listed in `made` are destroyed in TearDown while that front
 * end still exists. The last test destroys its own particle, because it measures what destruction
 * gives back to the point pool.
 */
#include "arc/effects/particles/ArcParticle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "arc/ArcG.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

class ArcParticleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
    }
    void TearDown() override {
        for (auto& p : made) p->destroy();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
    /// A launched particle (reset at the origin) with a lifespan.
    std::shared_ptr<ArcParticle> particle(double lifespan) {
        auto p = lang::make<ArcParticle>();
        made.push_back(p);
        p->reset(0, 0);
        p->lifespan = lifespan;
        return p;
    }
    std::vector<std::shared_ptr<ArcParticle>> made;
};

TEST_F(ArcParticleTest, NewParticleIsDeadWithNeutralRanges) {
    auto p = lang::make<ArcParticle>();
    made.push_back(p);
    EXPECT_FALSE(p->get_exists());
    EXPECT_EQ(p->scaleRange.start->get_x(), 1);
    // This compares pointers: two separate points are needed, or setting the start of a range
    // would also move its end.
    EXPECT_NE(p->scaleRange.start, p->scaleRange.end);
    EXPECT_EQ(int(p->colorRange.start), int(ArcColor(0xFFFFFFFF)));
    EXPECT_EQ(p->alphaRange.end, 1);
}

TEST_F(ArcParticleTest, RangesMoveByTheirShareOfTheLifeAndStopAtDeath) {
    auto p = particle(1);
    p->alphaRange = ArcRange<double>(1, 0);
    p->velocityRange.start->set(0, 0);
    p->velocityRange.end->set(100, 0);
    // Velocity goes from 0 to 100, so half the life gives 0 + 100 * 0.5 = 50; with motion off,
    // nothing else acts on it.
    p->set_moves(false);
    p->update(0.5);
    EXPECT_TRUE(p->get_alive());
    EXPECT_DOUBLE_EQ(p->get_alpha(), 0.5);
    EXPECT_DOUBLE_EQ(p->velocity->get_x(), 50);
    EXPECT_DOUBLE_EQ(p->percent, 0.5);

    // The second half kills it and applies nothing: the properties stay half way.
    p->update(0.5);
    EXPECT_FALSE(p->get_alive());
    EXPECT_FALSE(p->get_exists());
    EXPECT_DOUBLE_EQ(p->get_alpha(), 0.5);
    EXPECT_DOUBLE_EQ(p->velocity->get_x(), 50);
}

TEST_F(ArcParticleTest, ParticleStillMovesInTheFrameOfItsDeath) {
    auto p = particle(0.5);
    p->velocity->set(10, 0);
    // An inactive range leaves the hand-set velocity alone, so 10 per second over 0.5 seconds
    // gives x = 5.
    p->velocityRange.active = false;
    p->update(0.5);
    EXPECT_FALSE(p->get_alive());
    EXPECT_DOUBLE_EQ(p->get_x(), 5);
}

TEST_F(ArcParticleTest, ColourIsInterpolatedPerChannel) {
    auto p = particle(1);
    p->colorRange = ArcRange<ArcColor>(ArcColor(0xFF000000), ArcColor(0xFFFFFFFF));
    p->update(0.5);
    EXPECT_EQ(p->get_color(), 0xFF7F7F7Fu);  // 127.5 truncated
}

TEST_F(ArcParticleTest, ZeroLifespanNeverDiesAndAppliesNoRange) {
    auto p = particle(0);
    p->velocityRange.end->set(100, 100);
    p->alphaRange = ArcRange<double>(1, 0);
    for (int i = 0; i < 3; ++i) p->update(0.5);
    EXPECT_TRUE(p->get_alive());
    EXPECT_EQ(p->age, 0);
    EXPECT_DOUBLE_EQ(p->get_alpha(), 1);
    EXPECT_FALSE(std::isnan(p->velocity->get_x()));
    EXPECT_DOUBLE_EQ(p->velocity->get_x(), 0);
}

TEST_F(ArcParticleTest, ResetRevivesAndClearsTheAgeOnly) {
    auto p = particle(1);
    p->update(0.25);
    p->kill();
    p->set_visible(false);
    p->reset(7, 8);
    EXPECT_TRUE(p->get_exists());
    EXPECT_TRUE(p->get_visible());
    EXPECT_EQ(p->age, 0);
    // The share from the last update, 0.25 of 1, outlives the reset, so `percent` and `age`
    // disagree until the next update.
    EXPECT_DOUBLE_EQ(p->percent, 0.25);
    EXPECT_DOUBLE_EQ(p->get_x(), 7);
}

TEST_F(ArcParticleTest, DestroyReturnsTheRangePoints) {
    auto p = lang::make<ArcParticle>();
    // Read after construction, when the particle has already taken its points, so the difference
    // counts what destroy() returns.
    int  pooled = ArcPoint::get_pool().get_length();
    p->destroy();
    EXPECT_EQ(p->velocityRange.start, nullptr);
    EXPECT_EQ(p->accelerationRange.end, nullptr);
    // Eight range points, plus the sprite's and the object's own.
    EXPECT_GE(ArcPoint::get_pool().get_length(), pooled + 8);
}

}  // namespace
}  // namespace arc
