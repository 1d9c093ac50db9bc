#include "game/entities/virtual/QuvSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "game/GameFixture.h"
#include "game/Reg.h"
#include "game/helpers/levelstuff/CollisionArray.h"

using game::Reg;
using game::entities::virtual_::QuvSprite;
using game::helpers::levelstuff::CollisionArray;

namespace {

class QuvSpriteTest : public gametest::GameFixture {
protected:
    /// A sprite with a frame and hitbox 16 high, placed afterwards (construction snaps).
    std::shared_ptr<QuvSprite> sprite(double x = 0, double y = 0, bool wraps = true, int width = 16) {
        auto made = lang::make<QuvSprite>();
        made->makeGraphic(width, 16);
        made->setFixedValues();
        made->set_wraps(wraps);
        made->setPosition(x, y);
        return made;
    }
    /// A 26 x 15 level of 16-pixel tiles, solid where `solid` says.
    void level(const std::vector<std::pair<int, int>>& solid) {
        std::vector<int> tiles(26 * 15, 0);
        for (auto [column, row] : solid) tiles[static_cast<size_t>(row * 26 + column)] = 1;
        Reg::collisionArray = std::make_shared<CollisionArray>(tiles, 26, 15, 16);
    }
};

}  // namespace

TEST_F(QuvSpriteTest, ANewSpriteStandsOnTheHalfTileGrid) {
    struct Case {
        double x, y, snappedX, snappedY;
        int    column, row;
    };
    const Case cases[] = {{13, 5, 16, 8, 1, 0}, {3.9, 12, 0, 16, 0, 1}, {-4, 0, 0, 0, 0, 0}, {4, 4, 8, 8, 0, 0}};
    for (const Case& c : cases) {
        auto made = lang::make<QuvSprite>(c.x, c.y);
        EXPECT_EQ(made->get_x(), c.snappedX) << c.x;
        EXPECT_EQ(made->get_y(), c.snappedY) << c.y;
        EXPECT_EQ(made->get_tileCoords().x, c.column);
        EXPECT_EQ(made->get_tileCoords().y, c.row);
    }
}

TEST_F(QuvSpriteTest, GridSnapsGoHalfUp) {
    auto made = sprite(-8, 23.9);
    made->roundPosition();
    EXPECT_EQ(made->get_x(), -8);
    EXPECT_EQ(made->get_y(), 24);
    made->setPosition(24, 0);
    made->snapLeftEdgeToGrid();
    EXPECT_EQ(made->get_x(), 32);
    arc::ArcPoint* point = arc::ArcPoint::get(-8, 7.9);
    EXPECT_EQ(made->roundToGrid(point), point);
    EXPECT_EQ(point->get_x(), 0);
    EXPECT_EQ(point->get_y(), 0);
    point->put();
}

TEST_F(QuvSpriteTest, FacingMirrorsTheFrameWhileAutoFlipIsOn) {
    auto made = sprite();
    made->set__dir(-1);
    EXPECT_TRUE(made->get_flipX());
    made->set__dir(1);
    EXPECT_FALSE(made->get_flipX());
    made->autoFlip = false;
    made->set__dir(-1);
    EXPECT_FALSE(made->get_flipX());
    made->set__dir(0);
    made->flipDirection();
    EXPECT_EQ(made->get__dir(), -1);
    made->flipDirection();
    EXPECT_EQ(made->get__dir(), 1);
}

TEST_F(QuvSpriteTest, WrapsAtTheScreenEdges) {
    struct Case {
        double x, y, wrappedX, wrappedY;
        bool   moved;
    };
    const Case cases[] = {
        {-8, 100, 416, 100, true},  // half the frame past the left edge
        {-7.9, 100, -7.9, 100, false},
        {416, 100, 0, 100, true},  // left edge at the right edge
        {100, -8, 100, 240, true},
        {100, 232, 100, 8, true},  // the centre reached the bottom: back 8 pixels below the top
        {100, 231.9, 100, 231.9, false},
        {-8, -8, 416, 240, true},  // both axes in one call
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        auto made = sprite(c.x, c.y);
        EXPECT_EQ(made->screenWrap(), c.moved);
        EXPECT_EQ(made->get_x(), c.wrappedX);
        EXPECT_EQ(made->get_y(), c.wrappedY);
    }
    auto onlyRight = sprite(-8, 100);
    EXPECT_FALSE(onlyRight->screenWrap(false, true, true, true));
}

TEST_F(QuvSpriteTest, TheBottomWrapTeleports) {
    auto made = lang::make<QuvSprite>();
    made->makeGraphic(16, 14);
    made->set_wraps(true);
    made->setPosition(50, 233);
    EXPECT_TRUE(made->screenWrap());
    EXPECT_EQ(made->fixCenterV, 7);
    EXPECT_EQ(made->get_y(), 7);
    EXPECT_EQ(made->last->get_x(), 50);
    EXPECT_EQ(made->last->get_y(), 7);
}

TEST_F(QuvSpriteTest, WrappingFollowsWrapsDefeatAndReset) {
    auto still = sprite(-8, 100, false);
    EXPECT_FALSE(still->screenWrap());
    auto made = sprite(-8, 100);
    made->defeat();
    EXPECT_FALSE(made->screenWrap());
    EXPECT_EQ(made->get_x(), -8);
    made->reset(-8, 100);
    EXPECT_TRUE(made->screenWrap());
}

TEST_F(QuvSpriteTest, AWrapIntoTheGroundIsNudgedOut) {
    // A 12 x 16 sprite wrapping from the bottom comes back at y = 8: its foot probes row 1, its centre is in
    // column 1, its bottom-left corner in column 1 and its bottom-right corner in column 2.
    struct Case {
        std::vector<std::pair<int, int>> solid;
        double                           x;
    };
    const Case cases[] = {
        {{}, 22},
        {{{2, 1}}, 20},          // right corner: the right edge goes to the right boundary of column 1
        {{{1, 1}}, 16},          // left corner only: the left edge goes to column 1's left boundary
        {{{1, 1}, {2, 1}}, 20},  // the right corner decides first
    };
    for (const Case& c : cases) {
        level(c.solid);
        auto made = sprite(22, 233, true, 12);
        EXPECT_TRUE(made->screenWrap());
        EXPECT_EQ(made->get_y(), 8);
        EXPECT_EQ(made->get_x(), c.x) << c.solid.size();
    }
}

TEST_F(QuvSpriteTest, TheGroundProbePastAnEdgeReadsTheOtherEdgeOfTheSameRow) {
    // A 12 x 16 sprite: from (-6, 96) it wraps left to x = 416 with its foot in row 7 and both corners past the
    // right edge, in column 0 as the screen wraps; from (-4, 233) and from (410, 233) it wraps from the bottom to
    // y = 8 with its foot in row 1, from the first with its bottom-left corner in column 25, from the second with
    // its bottom-right corner in column 0.
    struct Case {
        double                           x, y;
        std::vector<std::pair<int, int>> solid;
        double                           wrappedX;
    };
    const Case cases[] = {
        {-6, 96, {{0, 8}}, 416},           // the first cell of the next row is not under the foot
        {-6, 96, {{25, 6}}, 416},          // nor is the last cell of the row above
        {-6, 96, {{0, 7}, {25, 7}}, 416},  // a floor through the edge: a nudge would carry it past the right edge
        {-4, 233, {{25, 1}}, 0},           // the left corner stands in the last column of its row
        {410, 233, {{0, 2}}, 410},         // the right corner does not stand in the next row
        {410, 233, {{25, 1}}, 410},        // the left one does, but the nudge would carry it past the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.solid[0].first << ", " << c.solid[0].second);
        level(c.solid);
        auto made = sprite(c.x, c.y, true, 12);
        EXPECT_TRUE(made->screenWrap());
        EXPECT_EQ(made->get_x(), c.wrappedX);
    }
}

TEST_F(QuvSpriteTest, KillTellsItsListenersWhileTheSpriteStillExists) {
    auto                     made = sprite();
    std::vector<std::string> seen;
    made->sigKilled->add(lang::detached([&](std::shared_ptr<QuvSprite> who) {
        EXPECT_EQ(who, made);
        seen.push_back(who->get_alive() && who->get_exists() ? "killed while alive" : "killed when dead");
    }));
    made->sigDefeated->add(lang::detached([&](std::shared_ptr<QuvSprite> who) {
        EXPECT_FALSE(who->screenWrap());
        seen.push_back("defeated");
    }));
    made->defeat();
    made->kill();
    EXPECT_EQ(seen, (std::vector<std::string>{"defeated", "killed while alive"}));
    EXPECT_FALSE(made->get_exists());
}

TEST_F(QuvSpriteTest, CollisionsOffAndBack) {
    auto made = sprite();
    EXPECT_TRUE(made->get_canCollide());
    made->disableCollisions();
    EXPECT_FALSE(made->get_canCollide());
    made->reset(0, 0);
    EXPECT_EQ(made->get_allowCollisions(), arc::ArcObject::ANY);
}

TEST_F(QuvSpriteTest, HitboxValuesAndTileCoordinates) {
    auto made = lang::make<QuvSprite>();
    made->makeGraphic(13, 9);
    EXPECT_EQ(made->fixWidth, 0);
    made->setFixedValues();
    EXPECT_EQ(made->fixWidth, 13);
    EXPECT_EQ(made->fixCenterH, 6);
    EXPECT_EQ(made->fixCenterV, 4);
    made->setPosition(25.5, 27);
    EXPECT_EQ(made->get_centerX(), 32);
    EXPECT_EQ(made->get_centerY(), 31);
    const auto& coords = made->get_tileCoords();
    EXPECT_EQ(coords.x, 1);
    EXPECT_EQ(coords.y, 1);
    made->setPosition(40, 40);
    made->get_tileCoords();
    EXPECT_EQ(coords.x, 2) << "the same record, refreshed";
    made->bounce(120);
    EXPECT_EQ(made->velocity->get_y(), -120);
}
