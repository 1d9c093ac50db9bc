/*
 * Runs through the helper functions of QUV group by group: numbers, time strings, groups, overlap
 * and separation of boxes, tiled pictures, camera shakes and class names. Most expectations sit on
 * a boundary, such as an inclusive edge, a rounding half or a width that is no multiple of the
 * tile, because that is where a small change of a formula shows. Picture tests compare every pixel
 * with the source sheet by a rule of their own.
 */
#include "game/helpers/QUV.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "arc/ArcCamera.h"
#include "arc/ArcObject.h"
#include "arc/ArcSprite.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Sprite.h"
#include "dais/utils/Assets.h"
#include "game/GameFixture.h"
#include "game/entities/virtual/QuvSprite.h"
#include "game/helpers/MusicBox.h"
#include "lang/Enum.h"

using arc::ArcObject;
using game::helpers::QUV;

namespace {

class QUVTest : public gametest::GameFixture {
protected:
    /// A box that has not moved in this frame.
    std::shared_ptr<ArcObject> box(double x, double y, double w, double h) { return lang::make<ArcObject>(x, y, w, h); }
    /// A 10 x 10 box that moved 4 pixels right and down into (x, y) in this frame.
    std::shared_ptr<ArcObject> mover(double x, double y) {
        auto moved = box(x, y, 10, 10);
        // `last` is the position before this frame's movement. Separation works on bodies that
        // have moved, so a box that had stood still would not do as the moving side.
        moved->last->set(x - 4, y - 4);
        return moved;
    }
};

}  // namespace

TEST_F(QUVTest, Numbers) {
    EXPECT_EQ(QUV::approach(0, 10, 3), 3);
    // The step stops at the target instead of passing it: 9 + 3 gives 10 and 1 - 3 gives 0.
    EXPECT_EQ(QUV::approach(9, 10, 3), 10);
    EXPECT_EQ(QUV::approach(10, 0, 3), 7);
    EXPECT_EQ(QUV::approach(1, 0, 3), 0);
    EXPECT_EQ(QUV::clamp(5, 0, 3), 3);
    EXPECT_EQ(QUV::clamp(-1, 0, 3), 0);
    // With the bounds the wrong way round the lower bound wins.
    EXPECT_EQ(QUV::clamp(2, 5, 1), 5);
    EXPECT_EQ(QUV::roundTo(14, 8), 16);
    // Halves round upwards on both sides of zero: 12 / 8 is 1.5 and goes to 2, while -12 / 8 is
    // -1.5 and goes to -1, hence -8.
    EXPECT_EQ(QUV::roundTo(12, 8), 16);
    EXPECT_EQ(QUV::roundTo(-12, 8), -8);
    EXPECT_NEAR(QUV::roundFloatTo(0.26, 0.1), 0.3, 1e-12);
    EXPECT_EQ(QUV::sign(-0.5), -1);
    EXPECT_EQ(QUV::sign(0), 0);
    EXPECT_EQ(QUV::sign(3), 1);
    // NaN is neither below zero nor equal to it, and it counts as positive.
    EXPECT_EQ(QUV::sign(std::nan("")), 1);
    EXPECT_EQ(QUV::maxInt(2, 5), 5);
    EXPECT_EQ(QUV::minInt(2, 5), 2);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(QUV::getRandomRoundedTo(0, 100, 10) % 10, 0);
}

TEST_F(QUVTest, NormalizeScalesInPlace) {
    arc::ArcPoint* point = arc::ArcPoint::get(3, 4);
    EXPECT_EQ(QUV::normalize(point), point);
    EXPECT_DOUBLE_EQ(point->get_x(), 0.6);
    EXPECT_DOUBLE_EQ(point->get_y(), 0.8);
    // A point of length zero has no direction and must stay at zero rather than become NaN from 0
    // / 0.
    point->set(0, 0);
    QUV::normalize(point);
    EXPECT_EQ(point->get_x(), 0);
    // The point came from the pool with `get`, so it is handed back.
    point->put();
}

TEST_F(QUVTest, TimeStrings) {
    EXPECT_EQ(QUV::timestringToFloat("1:30"), 90);
    EXPECT_EQ(QUV::timestringToFloat("2:05"), 125);
    // With three parts the first two are minutes and seconds and the last is not counted: 60 + 2.
    // Four parts begin with hours: 3600 + 120 + 3. A lone number counts as minutes, so "7" is 420
    // seconds.
    EXPECT_EQ(QUV::timestringToFloat("1:02:03"), 62);
    EXPECT_EQ(QUV::timestringToFloat("1:02:03:00"), 3723);
    EXPECT_EQ(QUV::timestringToFloat("abc"), 0);
    EXPECT_EQ(QUV::timestringToFloat("7"), 420);
}

TEST_F(QUVTest, ArraysAndPicks) {
    std::vector<int> three = {1, 2, 3};
    QUV::clear(three);
    EXPECT_TRUE(three.empty());
    // Nothing to pick from, whether an empty array or a null enum, gives null.
    EXPECT_TRUE(QUV::getRandomFromArray({}).isNull());
    lang::DynamicArray values = {1, 2, 3};
    for (int i = 0; i < 10; ++i) EXPECT_GE(QUV::getRandomFromArray(values).asInt(), 1);
    EXPECT_TRUE(QUV::getRandomEnum(nullptr).isNull());
    const lang::Enum& modes = game::helpers::enumType(game::helpers::Modes::single);
    // Comparing the addresses of the names shows that the value belongs to this very enum, not to
    // another of the same name.
    EXPECT_EQ(&QUV::getRandomEnum(&modes).enumValue().type->name(), &modes.name());
}

TEST_F(QUVTest, GroupsAreClearedOrMovedWithoutLosingMembers) {
    auto source = lang::make<arc::ArcTypedGroup<arc::ArcBasic>>();
    auto target = lang::make<arc::ArcTypedGroup<arc::ArcBasic>>();
    auto a = lang::make<arc::ArcBasic>();
    auto b = lang::make<arc::ArcBasic>();
    source->add(a);
    source->add(b);
    // Moving a group's members leaves them in existence, while `clearGroup` empties the group and
    // ends them too. The local pointers keep both objects readable afterwards.
    QUV::cutGroup(*source, *target);
    EXPECT_EQ(source->length, 0);
    EXPECT_EQ(target->length, 2);
    EXPECT_TRUE(a->get_exists());
    QUV::clearGroup(*target);
    EXPECT_EQ(target->length, 0);
    EXPECT_FALSE(a->get_exists());
    EXPECT_FALSE(b->get_exists());
}

TEST_F(QUVTest, HorizontalOverlapIsStrict) {
    // The first box needs a side strictly inside the second. Here its right side, 10, lies between
    // 5 and 15; equal boxes have no such side, and neither does a box that reaches past the other
    // at both ends.
    EXPECT_TRUE(QUV::isWithinX(*box(0, 0, 10, 10), *box(5, 0, 10, 10)));
    EXPECT_FALSE(QUV::isWithinX(*box(0, 0, 10, 10), *box(0, 0, 10, 10)));
    EXPECT_FALSE(QUV::isWithinX(*box(0, 0, 30, 10), *box(5, 0, 10, 10)));
}

TEST_F(QUVTest, VerticalTests) {
    auto ground = box(5, 100, 10, 10);
    // `bottom` is the lower edge of the upper box, measured against a ground whose top is at 100;
    // y grows downwards.
    struct Case {
        double bottom;
        bool   on, over, above;
    };
    // `isOn` holds from 98 to 102 inclusive, so 97 and 103 fail. `isOver` needs a clear gap: 98.5
    // passes and 99 does not. `isAbove` accepts the whole range from 97 to 103.
    const Case cases[] = {
        {98, true, true, true},    {102, true, false, true}, {97, false, true, true},
        {103, false, false, true}, {99, true, false, true},  {98.5, true, true, true},
    };
    for (const Case& c : cases) {
        // This box spans x 0 to 10 and the ground 5 to 15, so they overlap sideways in each case
        // and only the height decides.
        auto a = box(0, c.bottom - 10, 10, 10);
        EXPECT_EQ(QUV::isOn(*a, *ground), c.on) << c.bottom;
        EXPECT_EQ(QUV::isOver(*a, *ground), c.over) << c.bottom;
        EXPECT_EQ(QUV::isAbove(*a, *ground), c.above) << c.bottom;
    }
    EXPECT_FALSE(QUV::isAbove(*box(0, 0, 10, 10), *ground)) << "90 above is beyond the tolerance";
    EXPECT_FALSE(QUV::isOn(*box(40, 90, 10, 10), *ground)) << "not over it";
}

TEST_F(QUVTest, CentreWithinAndCollisionTests) {
    auto sprite = lang::make<arc::ArcSprite>(0, 0);
    sprite->makeGraphic(10, 10);
    sprite->setPosition(20, 20);  // origin (5, 5): centre (25, 25)
    EXPECT_TRUE(QUV::isCenterWithinSprite(*sprite, *box(20, 25, 10, 10))) << "the top edge is inclusive";
    EXPECT_FALSE(QUV::isCenterWithinSprite(*sprite, *box(25, 20, 10, 10))) << "the left edge is exclusive";
    // The first margin widens the box sideways, so the left edge at 25 moves to 24.5 and the
    // centre is inside. The second margin does the same vertically: an edge at 26 moves to 25,
    // which is inclusive.
    EXPECT_TRUE(QUV::isCenterWithinSprite(*sprite, *box(25, 20, 10, 10), 0.5));
    EXPECT_FALSE(QUV::isCenterWithinSprite(*sprite, *box(20, 26, 10, 10)));
    EXPECT_TRUE(QUV::isCenterWithinSprite(*sprite, *box(20, 26, 10, 10), 0, 1));
    auto one = lang::make<game::entities::virtual_::QuvSprite>();
    auto two = lang::make<game::entities::virtual_::QuvSprite>();
    EXPECT_TRUE(QUV::tryCol(*one, *two));
    // One side with its collisions disabled is enough to refuse the pair.
    two->disableCollisions();
    EXPECT_FALSE(QUV::tryCol(*one, *two));
}

TEST_F(QUVTest, SeparationHoldsOneSideAndRestoresItsFlag) {
    for (bool immovable : {false, true}) {
        SCOPED_TRACE(immovable);
        auto a = mover(0, 0);
        auto b = box(5, 0, 10, 10);
        b->set_immovable(immovable);
        // The boxes overlap by 5 pixels. The first takes the whole shift to -5 while the second is
        // held, whatever its immovable flag was, and that flag must read the same afterwards.
        EXPECT_TRUE(QUV::separateFirst(*a, *b));
        EXPECT_EQ(a->get_x(), -5);
        EXPECT_EQ(b->get_x(), 5);
        EXPECT_EQ(b->get_immovable(), immovable);

        a = mover(0, 0);
        b = box(5, 0, 10, 10);
        // The forced form shifts the second box by the full 5 pixels even if it is marked
        // immovable itself.
        a->set_immovable(true);
        b->set_immovable(immovable);
        EXPECT_TRUE(QUV::forceSeparateSecond(*a, *b));
        EXPECT_EQ(a->get_x(), 0);
        EXPECT_EQ(b->get_x(), 10);
        EXPECT_EQ(b->get_immovable(), immovable);
    }
    auto a = mover(0, 0);
    auto b = box(0, 5, 10, 10);
    EXPECT_TRUE(QUV::separateFirstY(*a, *b));
    EXPECT_EQ(a->get_y(), -5);
    EXPECT_EQ(b->get_y(), 5);
    EXPECT_FALSE(b->get_immovable());
}

TEST_F(QUVTest, TheSpikeStripIsTwoFramesOfEndsAndMiddles) {
    auto source = dais::Assets::getBitmapData("assets/images/spikes.png");
    ASSERT_TRUE(source);
    for (int width : {48, 32, 40}) {
        SCOPED_TRACE(width);
        auto strip = QUV::createAnimatedTiledGraphicWithEndpoints("assets/images/spikes.png", width, 12, 16, 2);
        ASSERT_EQ(strip->get_width(), width * 2);
        ASSERT_EQ(strip->get_height(), 12);
        // Only whole tiles are drawn: a width of 40 holds two and leaves 8 pixels white. A width
        // of 32 has two ends and no middle.
        int tiles = width / 16;
        for (int frame = 0; frame < 2; ++frame) {
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < 12; ++y) {
                    int      tile = x / 16;
                    // Each source frame holds three tiles: left end, middle and right end. -1
                    // stands for the rest behind the last whole tile.
                    int      part = tile >= tiles ? -1 : tile == 0 ? 0 : tile == tiles - 1 ? 2 : 1;
                    // A source frame is 48 wide whatever the width of the strip. In frame 1, x =
                    // 20 lies in the middle tile at offset 4, so it comes from source column 48 +
                    // 16 + 4 = 68.
                    uint32_t expected = part < 0 ? 0xFFFFFFFF : source->getPixel32(48 * frame + 16 * part + x % 16, y);
                    ASSERT_EQ(strip->getPixel32(frame * width + x, y), expected) << frame << " " << x << " " << y;
                }
            }
        }
    }
}

TEST_F(QUVTest, TiledBitmapsRepeatTheSourceAndLeaveTheRestWhite) {
    const std::string path = "assets/images/spikes.png";  // 96 x 12
    auto              source = dais::Assets::getBitmapData(path);
    ASSERT_TRUE(source);
    const uint32_t WHITE = 0xFFFFFFFF;
    /// Compares every pixel with what `expected` says (white where it gives none).
    auto check = [&](const std::shared_ptr<dais::BitmapData>& made, int width, int height,
                     const std::function<std::optional<std::pair<int, int>>(int, int)>& expected) {
        // A fatal check inside the lambda leaves only the lambda, so the calls for the other
        // functions still run.
        ASSERT_EQ(made->get_width(), width);
        ASSERT_EQ(made->get_height(), height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                auto     from = expected(x, y);
                uint32_t want = from ? source->getPixel32(from->first, from->second) : WHITE;
                ASSERT_EQ(made->getPixel32(x, y), want) << x << ", " << y;
            }
        }
    };
    using From = std::optional<std::pair<int, int>>;
    // 200 holds two whole copies of 96 and 14 holds one row of 12, so everything from column 192
    // or row 12 on stays white.
    check(QUV::loadTiledGraphic(200, 14, path), 200, 14, [](int x, int y) {
        return x < 192 && y < 12 ? From({{x % 96, y}}) : std::nullopt;
    });
    check(QUV::loadTiledGraphicOld(200, 14, path), 200, 14, [](int x, int y) {
        return x < 192 && y < 12 ? From({{x % 96, y}}) : std::nullopt;
    });
    // Here the copies go downwards: one across, since 100 holds 96 once, and two down, since 30
    // holds 12 twice.
    check(QUV::loadTiledGraphicVertical(100, 30, path), 100, 30, [](int x, int y) {
        return x < 96 && y < 24 ? From({{x, y % 12}}) : std::nullopt;
    });
    // Each of the two frames gets the whole tiles that fit into 40, so 32 pixels, and the result
    // is 64 wide. Column 37 is in frame 1 at offset 5 and comes from source column 21.
    check(QUV::loadTiledAnimatedGraphicHorizontal(40, 16, path, 2, 16, 12), 64, 16, [](int x, int y) {
        return y < 12 ? From({{16 * (x / 32) + x % 16, y}}) : std::nullopt;
    });
    // The width follows from three frames of 16 and not from the 0 passed in; 40 holds three tiles
    // of 12 and leaves four rows white.
    check(QUV::loadTiledAnimatedGraphicVertical(0, 40, path, 3, 16, 12), 48, 40, [](int x, int y) {
        return y < 36 ? From({{x, y % 12}}) : std::nullopt;
    });
    check(QUV::createTiledGraphicWithEndpoints(path, 56, 12, 16), 56, 12, [](int x, int y) {
        int tile = x / 16;
        if (tile >= 3) return From(std::nullopt);
        int part = tile == 0 ? 0 : tile == 2 ? 2 : 1;
        return From({{16 * part + x % 16, y}});
    });
}

TEST_F(QUVTest, ShakesByLevel) {
    // The flash sprite rests at (416, 240); a shake moves it by up to intensity x the zoomed view size.
    struct Case {
        int    level;
        double intensity, duration;
    };
    // Level 7 is not one of the three defined levels and shakes like level 1.
    for (const Case& c : {Case{1, 0.01, 0.1}, Case{2, 0.03, 0.1}, Case{3, 0.06, 0.2}, Case{7, 0.01, 0.1}}) {
        SCOPED_TRACE(c.level);
        QUV::shakeCamera(c.level);
        // Half the duration is over, so the shake is still running and the sprite must be off its
        // resting place.
        camera->update(c.duration / 2);
        double dx = camera->flashSprite->get_x() - 416;
        EXPECT_NE(dx, 0);
        // 832 is twice the resting x of 416. At level 2 the shift may reach 0.03 * 832, about 25
        // pixels; the tiny addition allows for rounding.
        EXPECT_LE(std::abs(dx), c.intensity * 832 + 1e-9);
        EXPECT_LE(std::abs(camera->flashSprite->get_y() - 240), c.intensity * 480 + 1e-9);
        camera->update(c.duration / 2);
        EXPECT_EQ(camera->flashSprite->get_x(), 416) << "ended after its duration";
    }
}

TEST_F(QUVTest, ClassNames) {
    // A null pointer gives the text "null" instead of a failure.
    EXPECT_EQ(QUV::getClassName(nullptr), "null");
    // The name is a package path with a dot and without the outer `game` namespace.
    EXPECT_EQ(QUV::getClassName(game::helpers::MusicBox::get_instance().get()), "helpers.MusicBox");
}
