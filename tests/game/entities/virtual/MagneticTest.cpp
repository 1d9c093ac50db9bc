/*
 * Checks the base of the magnetic objects: a pull sets the affected flag and signals, but leaves
 * the speed to others. It also fixes what counts as moving, which is a horizontal speed other than
 * 0.
 */
#include "game/entities/virtual/Magnetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "game/GameFixture.h"

using game::entities::virtual_::Magnetic;

namespace {

class MagneticTest : public gametest::GameFixture {};

}  // namespace

TEST_F(MagneticTest, APullMarksAndSignalsButMovesNothing) {
    auto                                   object = lang::make<Magnetic>(32, 48);
    std::vector<std::shared_ptr<Magnetic>> attracted;
    object->sigAttracted->add(lang::detached([&](std::shared_ptr<Magnetic> m) {
        EXPECT_TRUE(m->affected) << "the flag is set before the listeners run";
        attracted.push_back(m);
    }));
    EXPECT_FALSE(object->affected);
    EXPECT_FALSE(object->isDangerous);
    EXPECT_FALSE(object->get_isMoving());
    // A pull of strength 0 marks and signals like any other, so listeners cannot take the signal
    // as proof of a force.
    object->affect(0);
    object->affect(-170);
    ASSERT_EQ(attracted.size(), 2u) << "every pull signals, also two in one frame";
    EXPECT_EQ(attracted[0], object);
    EXPECT_TRUE(object->affected);
    EXPECT_FALSE(object->isDangerous);
    EXPECT_EQ(object->velocity->get_x(), 0);
    EXPECT_EQ(object->velocity->get_y(), 0);
}

TEST_F(MagneticTest, MovingMeansAnyHorizontalSpeed) {
    auto object = lang::make<Magnetic>();
    struct Case {
        double vx, vy;
        bool   moving;
    };
    // The NaN row asks for a plain comparison with 0: NaN differs from 0, while a test on its size
    // being greater than 0 would say false. Negative zero equals 0 and counts as still, and so
    // does a purely vertical speed.
    const Case cases[] = {{1e-9, 0, true},
                          {-3, 0, true},
                          {0, 50, false},
                          {-0.0, 0, false},
                          {std::numeric_limits<double>::quiet_NaN(), 0, true}};
    for (const Case& c : cases) {
        object->velocity->set(c.vx, c.vy);
        EXPECT_EQ(object->get_isMoving(), c.moving) << c.vx;
    }
}
