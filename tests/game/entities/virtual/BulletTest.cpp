/*
 * Follows a magnet bullet through its life: built at the origin, placed by reset, sent off by
 * launch, and ended by a hit or by leaving the screen. The sign of the launch speed fixes
 * direction and mirroring, and these, like charge and tint, must still be readable after the
 * bullet has died.
 */
#include "game/entities/virtual/Bullet.h"

#include <gtest/gtest.h>

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/MagnetBullet.h"

using game::entities::MagnetBullet;
using game::entities::virtual_::Bullet;

namespace {

using BulletTest = gametest::EntityFixture;

TEST_F(BulletTest, AFreshMagnetBulletStandsAtTheOriginWithItsRunningStrip) {
    // The two constructor numbers do not place the bullet; it stays at (0, 0) until a reset moves
    // it.
    auto bullet = lang::make<MagnetBullet>(40, 40);
    EXPECT_DOUBLE_EQ(bullet->get_x(), 0);
    EXPECT_DOUBLE_EQ(bullet->get_y(), 0);
    EXPECT_EQ(bullet->frameWidth, 16);
    EXPECT_EQ(bullet->frameHeight, 8);
    EXPECT_EQ(bullet->numFrames, 4);
    EXPECT_DOUBLE_EQ(bullet->get_width(), 12);
    EXPECT_DOUBLE_EQ(bullet->get_height(), 4);
    EXPECT_DOUBLE_EQ(bullet->offset->get_x(), 2);
    EXPECT_DOUBLE_EQ(bullet->offset->get_y(), 2);
    EXPECT_EQ(bullet->animation->get_name(), "default");
    EXPECT_TRUE(bullet->collidesWithWorld);
    bullet->destroy();
}

struct Launch {
    double speed;
    int    dir;
    bool   mirrored;
};

TEST_F(BulletTest, TheLaunchSpeedSetsTheDirectionAndTheMirror) {
    // A speed of 0 is a case of its own: direction 0 and no mirror, so only a negative speed flips
    // the sprite here.
    for (Launch launch : {Launch{-300, -1, true}, Launch{0, 0, false}, Launch{300, 1, false}}) {
        auto bullet = lang::make<MagnetBullet>();
        bullet->reset(100, 100);
        bullet->launch(launch.speed);
        EXPECT_EQ(bullet->get__dir(), launch.dir) << launch.speed;
        EXPECT_EQ(bullet->get_flipX(), launch.mirrored) << launch.speed;
        EXPECT_DOUBLE_EQ(bullet->velocity->get_x(), launch.speed);
        bullet->destroy();
    }
}

TEST_F(BulletTest, AHitIsToldWhileTheBulletLivesAndLeavesItsDirectionChargeAndTint) {
    auto bullet = lang::make<MagnetBullet>();
    bullet->reset(100, 100);
    bullet->set_color(0xFFFF0000);
    bullet->setCharge(187);
    bullet->launch(-300);
    arc::ArcObject target;
    bool           aliveWhenTold = false;
    // The listener records the life flag at the moment of the signal. If the bullet died before
    // telling, listeners would be handed a dead one.
    bullet->sigHit->add(lang::detached([&](std::shared_ptr<Bullet> hit, arc::ArcObject* what) {
        aliveWhenTold = hit->get_alive() && what == &target;
    }));
    bullet->handleHit(&target);
    EXPECT_TRUE(aliveWhenTold);
    EXPECT_FALSE(bullet->get_alive());
    EXPECT_EQ(bullet->get__dir(), -1);
    // The direction is -1 after a launch to the left, so the product is -(-1) * 187 = 187, a
    // positive pull.
    EXPECT_DOUBLE_EQ(-bullet->get__dir() * bullet->charge, 187) << "the pull the play state hands on";
    // The mask drops the alpha byte, leaving the red of the tint.
    EXPECT_EQ(bullet->get_color() & 0xFFFFFF, 0xFF0000u);
    bullet->destroy();
}

TEST_F(BulletTest, ABulletWhollyOffTheScreenDies) {
    auto bullet = lang::make<MagnetBullet>();
    // Each step moves the bullet 300 / 60 = 5 pixels: 405 becomes 410, then 415 and 420, beyond
    // the 416-pixel screen.
    bullet->reset(405, 100);
    bullet->launch(300);
    bullet->update(STEP);
    EXPECT_TRUE(bullet->get_alive()) << "still partly on the screen";
    bullet->update(STEP);
    bullet->update(STEP);
    EXPECT_FALSE(bullet->get_alive());
    bullet->destroy();
}

}  // namespace
