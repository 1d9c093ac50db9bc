/*
 * Drives the charge gun, the power gun and a plain gun through pulling, holding, releasing and
 * cancelling, and looks at the bullets that come out. A shot takes a bullet from the gun's pool,
 * sets its charge and tint from the gun's strength and charge, places it at the muzzle and signals
 * sigFired. The charge gun fires on release and the power gun on the pull. A bullet returns to use
 * once it has died, so the tests step gun and bullets together.
 */
#include "game/entities/virtual/Gun.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "game/entities/ChargeGun.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/MagnetBullet.h"
#include "game/entities/PowerGun.h"
#include "game/entities/virtual/GunTestAccess.h"

using game::entities::ChargeGun;
using game::entities::MagnetBullet;
using game::entities::PowerGun;
using game::entities::virtual_::Bullet;
using game::entities::virtual_::BulletType;
using game::entities::virtual_::Gun;
using game::entities::virtual_::GunTestAccess;
using game::entities::virtual_::QuvSprite;

namespace {

// A bullet type's factory is a plain function: a lambda that holds anything cannot become one.
using BulletFactory = decltype(BulletType::make);
// The lambda has the right parameters and return type, so its capture is what rules the assignment
// out. A factory type that could store state would break the build here.
static_assert(
    !std::is_assignable_v<BulletFactory&, decltype([x = 0.0](double, double) { return std::shared_ptr<Bullet>(); })>);

// Masks off the alpha byte when tints are compared.
constexpr uint32_t RGB = 0xFFFFFF;

/// A gun of the kind on a 12 x 18 owner at (96, 96), loaded with magnet bullets at strength 110, its shots
/// recorded with the charge the gun had when each was asked for.
template <class G>
class GunTest : public gametest::EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        owner = lang::make<QuvSprite>(96, 96);
        owner->makeGraphic(12, 18);
        gun = lang::make<G>(owner.get(), 6, 2);
        gun->loadGun(BulletType::of<MagnetBullet>());
        gun->setBulletStrength(110);
        // Copies the charge while the signal runs; by the time the release returns, the gun has
        // set it back to 0.
        gun->sigFired->add(lang::detached([this](std::shared_ptr<Gun>) { chargesSeen.push_back(gun->charge); }));
    }
    void TearDown() override {
        // The gun was given a raw pointer to its owner, so it goes first, while the owner is still
        // intact.
        gun->destroy();
        owner->destroy();
        EntityFixture::TearDown();
    }
    /// The gun and its flying bullets, `times` frames.
    void frames(int times) {
        for (int i = 0; i < times; ++i) {
            gun->update(STEP);
            // Dead bullets stay in the pool and are skipped; stepping the live ones is what lets
            // them leave the screen.
            for (const auto& bullet : *gun->ammoPool->members)
                if (bullet->get_alive()) bullet->update(STEP);
        }
    }
    std::shared_ptr<MagnetBullet> last() const {
        // The cast is unchecked and relies on the gun having been loaded with magnet bullets.
        // Before the first shot the result is null.
        return std::static_pointer_cast<MagnetBullet>(GunTestAccess::currentBullet(*gun));
    }
    int flying() const {
        int count = 0;
        for (const auto& bullet : *gun->ammoPool->members) count += bullet->get_alive() ? 1 : 0;
        return count;
    }

    std::shared_ptr<QuvSprite> owner;
    std::shared_ptr<G>         gun;
    std::vector<double>        chargesSeen;
};

using ChargeGunTest = GunTest<ChargeGun>;
using PowerGunTest = GunTest<PowerGun>;

TEST_F(ChargeGunTest, ATapFiresAWhiteShotAtTheBulletStrength) {
    EXPECT_EQ(gun->ammoPool->length, 3);
    EXPECT_EQ(flying(), 0);
    gun->pullTrigger();
    gun->releaseTrigger();
    ASSERT_NE(last(), nullptr);
    EXPECT_DOUBLE_EQ(last()->charge, 110);
    EXPECT_EQ(last()->get_color() & RGB, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(last()->velocity->get_x(), 300);
    EXPECT_DOUBLE_EQ(gun->charge, 0);
}

TEST_F(ChargeGunTest, ASecondOfHoldingFiresRedAtOnePointSevenAndNoMore) {
    gun->pullTrigger();
    // 90 frames are 1.5 s, yet the charge stops at 1.0. A full charge multiplies the strength by
    // 1.7, so the shot carries 110 * 1.7 = 187.
    frames(90);
    EXPECT_DOUBLE_EQ(gun->charge, 1.0);
    gun->releaseTrigger();
    EXPECT_DOUBLE_EQ(last()->charge, 110 * 1.7);
    EXPECT_EQ(last()->get_color() & RGB, 0xFF0000u);
    EXPECT_EQ(chargesSeen, std::vector<double>{1.0}) << "listeners see the charge of the shot";
}

TEST_F(ChargeGunTest, AReleaseWithoutAPullFiresAtOne) {
    gun->update(STEP);
    gun->releaseTrigger();
    EXPECT_DOUBLE_EQ(last()->charge, 110);
}

TEST_F(ChargeGunTest, WithThreeShotsInFlightAFourthIsDroppedButTheReleaseStillClears) {
    gun->update(STEP);
    // Releases fire without a pull, which empties the clip of three quickly.
    for (int i = 0; i < 3; ++i) gun->releaseTrigger();
    EXPECT_EQ(flying(), 3);
    gun->pullTrigger();
    // In 30 frames the shots fly 150 pixels, from 102 to 252, so they are still on the screen and
    // hold their places in the pool.
    frames(30);
    gun->releaseTrigger();
    EXPECT_EQ(chargesSeen.size(), 3u);
    EXPECT_DOUBLE_EQ(gun->charge, 0);
    EXPECT_FALSE(gun->get__triggerPulled());
}

TEST_F(ChargeGunTest, AShotThatLeavesTheScreenFreesItsPlaceInThePool) {
    gun->update(STEP);
    for (int i = 0; i < 3; ++i) gun->releaseTrigger();
    frames(80);
    EXPECT_EQ(flying(), 0) << "300 px/s leave a 416 px screen within 80 frames";
    gun->releaseTrigger();
    EXPECT_EQ(chargesSeen.size(), 4u);
}

TEST_F(ChargeGunTest, TheMuzzleRidesAheadOfTheOwnerAndAShotFliesItsWay) {
    owner->set__dir(-1);
    gun->update(STEP);
    // Half the owner's width of 12 leads to its centre, and the gun's offset of 6 then counts to
    // the left: 96 + 6 - 6 = 96. The height is half of 18 plus the offset of 2.
    EXPECT_DOUBLE_EQ(gun->get_x(), 96 + 6 - 6);
    EXPECT_DOUBLE_EQ(gun->get_y(), 96 + 9 + 2);
    gun->releaseTrigger();
    EXPECT_DOUBLE_EQ(last()->velocity->get_x(), -300);
    // The last 6 is half the bullet's 12-pixel width.
    EXPECT_DOUBLE_EQ(last()->get_x(), 96 + 6 - 6 - 6) << "centred on the muzzle";
    EXPECT_DOUBLE_EQ(last()->get_y(), 96 + 9 + 2);
}

TEST_F(ChargeGunTest, AShotBeforeTheFirstUpdateTakesTheOwnersMuzzleAndFacing) {
    // No update has placed the gun yet, so the shot itself must look up where the owner stands and
    // faces.
    gun->releaseTrigger();
    EXPECT_DOUBLE_EQ(last()->velocity->get_x(), 300);
    EXPECT_DOUBLE_EQ(last()->get_x(), 96 + 6 + 6 - 6);
}

TEST_F(ChargeGunTest, ACancelDropsTriggerAndChargeWithoutAShot) {
    gun->pullTrigger();
    frames(30);
    gun->cancelTrigger();
    EXPECT_GT(gun->charge, 0.4);
    // Were the trigger still held, these ten frames would raise the charge from 0.5 to about 0.67.
    frames(10);
    EXPECT_NEAR(gun->charge, 0.5, 1e-9) << "no longer charging";
    gun->cancelCharge();
    EXPECT_DOUBLE_EQ(gun->charge, 0);
    EXPECT_TRUE(chargesSeen.empty());
}

TEST_F(PowerGunTest, ThePullFiresRedAtFullStrengthAndNothingElseDoes) {
    gun->update(STEP);
    gun->pullTrigger();
    ASSERT_NE(last(), nullptr);
    EXPECT_DOUBLE_EQ(last()->charge, 110 * 1.7);
    EXPECT_EQ(last()->get_color() & RGB, 0xFF0000u);
    gun->holdTrigger();
    // Neither holding for 1.5 s nor the release after it may add a second shot.
    frames(90);
    EXPECT_FALSE(gun->get_isCharging());
    gun->releaseTrigger();
    EXPECT_EQ(chargesSeen.size(), 1u);
}

using PlainGunTest = gametest::EntityFixture;

TEST_F(PlainGunTest, WithoutAClipThePoolStartsAtTenAndGrowsOnDemand) {
    auto                                 owner = lang::make<QuvSprite>(96, 96);
    auto                                 gun = lang::make<Gun>(owner.get());
    std::vector<std::shared_ptr<Bullet>> added;
    // The listener is connected before the loading, so the single entry found later also shows
    // that the first ten bullets are not announced.
    gun->sigAddedNewBullet->add(lang::detached([&added](std::shared_ptr<Bullet> bullet) { added.push_back(bullet); }));
    gun->loadGun(BulletType::of<MagnetBullet>());
    EXPECT_EQ(gun->ammoPool->length, 10);
    // The first ten pulls use up the pool, as no bullet is stepped and none dies; the eleventh
    // finds none free and makes a new one.
    for (int i = 0; i < 11; ++i) gun->pullTrigger();
    EXPECT_EQ(gun->ammoPool->length, 11);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], GunTestAccess::currentBullet(*gun));
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<MagnetBullet>(added[0])->charge, 130) << "the gun's own strength";
    gun->destroy();
    owner->destroy();
}

}  // namespace
