/*
 * Checks how a tilemap collides with objects and answers queries about its cells, on small maps of
 * 16-pixel tiles. The helpers build an object, step it against a map, or record the cells handed
 * to a pair callback, so the expected numbers follow from tile and object sizes. Callbacks are
 * attached per tile value, and several tests reload the map or release the object from inside one,
 * which pins what has to stay alive until the overlap test returns. Objects made through the
 * fixture stay held until teardown, so raw pointers to them remain valid for the whole test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ArcTilemapTestAccess.h"
#include "TileFixture.h"
#include "arc/ArcSprite.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcPoint.h"
#include "arc/tile/ArcTile.h"
#include "lang/Class.h"
#include "lang/Error.h"

namespace arc {
namespace {

// Differs from a plain ArcObject in its type alone, which is what the class filter in the tile
// callback test tells apart.
class Crate : public ArcObject {
public:
    static constexpr const char* CLASS_NAME = "test.Crate";
};

class TileCollisionTest : public test::TileFixture {
protected:
    // Objects go first, while the maps and the graphic cache that the base teardown destroys still
    // exist.
    void TearDown() override {
        for (auto& object : objects) object->destroy();
        TileFixture::TearDown();
    }
    template <class T = ArcObject>
    std::shared_ptr<T> body(double x, double y, double w = 8, double h = 8) {
        auto object = lang::make<T>(x, y, w, h);
        // The fixture's own copy keeps the object alive, so a caller may write `body(...).get()`
        // and let the returned pointer go.
        objects.push_back(object);
        return object;
    }
    /// Steps the object under gravity and collides it with the map, `frames` times.
    void fall(ArcTilemap& m, ArcObject& object, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Motion comes before collision, so an overlap made by this step is resolved in the
            // same step and the state read after the loop is already separated.
            object.update(1.0 / 60);
            ArcG::collide(&m, &object);
        }
    }
    /// The tiles offered to a pair callback for the object, as (x, y) of each tile.
    std::vector<std::pair<double, double>> offered(ArcTilemap& m, ArcObject& object) {
        std::vector<std::pair<double, double>> cells;
        // The map's result is dropped here. The list keeps visiting order, which the expected
        // values below show to be row by row.
        m.overlapsWithCallback(&object, [&](ArcObject* tile, ArcObject*) {
            cells.emplace_back(tile->get_x(), tile->get_y());
            return false;
        });
        return cells;
    }
    std::vector<std::shared_ptr<ArcObject>> objects;
};

TEST_F(TileCollisionTest, ObjectFallsOntoASolidFloorAndStaysOnIt) {
    // 5 x 4 map, bottom row solid: its top edge is at y 48.
    auto m = map({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, 5, 4);
    // The crate has 30 pixels to fall, about 0.32 s at this acceleration. The 120 frames last 2 s,
    // so the remaining time shows that it stays at 48 - 8 = 40.
    auto crate = body(20, 10);
    crate->acceleration->set_y(600);
    fall(*m, *crate, 120);
    EXPECT_DOUBLE_EQ(crate->get_y(), 40);
    EXPECT_EQ(crate->velocity->get_y(), 0);
    EXPECT_TRUE(crate->isTouching(ArcObject::FLOOR));
}

TEST_F(TileCollisionTest, WallStopsAnObjectMovingSideways) {
    // Column 3 is solid in both rows and starts at x 48. Without it, one second at 120 would carry
    // the crate from x 4 to 124.
    auto m = map({0, 0, 0, 1, 0, 0, 0, 1}, 4, 2);
    auto crate = body(4, 4);
    crate->velocity->set_x(120);
    fall(*m, *crate, 60);
    EXPECT_DOUBLE_EQ(crate->get_x() + crate->get_width(), 48);
    EXPECT_EQ(crate->velocity->get_x(), 0);
}

TEST_F(TileCollisionTest, OneWayTilesHoldFromAboveOnly) {
    // Row 2 (y 32 to 48) holds one-way value 2.
    std::vector<int> data(5 * 5, 0);
    for (int c = 0; c < 5; ++c) data[2 * 5 + c] = 2;
    auto m = map(data, 5, 5);
    // Type 2 collides on its top side alone, so the faller's bottom comes to rest at 32 while the
    // jumper meets nothing from below.
    m->setTileProperties(2, ArcObject::UP);
    auto faller = body(20, 5);
    faller->acceleration->set_y(600);
    fall(*m, *faller, 90);
    EXPECT_DOUBLE_EQ(faller->get_y() + faller->get_height(), 32);
    EXPECT_TRUE(faller->isTouching(ArcObject::FLOOR));
    auto jumper = body(40, 60);
    // No gravity here: 20 frames at -200 lift the jumper about 66.7 pixels, from y 60 to -6.7,
    // which puts its bottom near 1.3.
    jumper->velocity->set_y(-200);
    fall(*m, *jumper, 20);
    EXPECT_LT(jumper->get_y() + jumper->get_height(), 32) << "passed up through the one-way row";
}

TEST_F(TileCollisionTest, TileCallbacksFireOnOverlapAndHonourTheFilter) {
    auto                                    m = map({0, 3, 4, 0}, 4, 1);
    std::vector<std::pair<int, ArcObject*>> calls;
    auto                                    record = lang::detached(
        [&](ArcObject* tile, ArcObject* object) { calls.emplace_back(static_cast<ArcTile*>(tile)->mapIndex, object); });
    // Type 3 does not collide but reports; type 4 collides and reports only crates.
    m->setTileProperties(3, ArcObject::NONE, record);
    m->setTileProperties(4, ArcObject::ANY, record, &lang::Class::of<Crate>());
    // Spans x 18 to 22, inside cell 1 of type 3. The callback reports it although the result is
    // false, so reporting does not depend on colliding.
    auto plain = body(18, 2, 4, 4);
    EXPECT_FALSE(m->overlapsWithCallback(plain.get()));
    EXPECT_EQ(calls, (std::vector<std::pair<int, ArcObject*>>{{1, plain.get()}}));
    calls.clear();
    // Now x 36 to 40, inside cell 2 of type 4. It collides, but a plain object does not pass the
    // Crate filter, so nothing is recorded.
    plain->set_x(36);
    EXPECT_TRUE(m->overlapsWithCallback(plain.get()));
    EXPECT_TRUE(calls.empty());
    auto crate = body<Crate>(36, 2, 4, 4);
    EXPECT_TRUE(m->overlapsWithCallback(crate.get()));
    EXPECT_EQ(calls, (std::vector<std::pair<int, ArcObject*>>{{2, crate.get()}}));
}

TEST_F(TileCollisionTest, ATileCallbackMayReloadTheMapItWasCalledFrom) {
    auto m = map({3}, 1, 1);
    // Enough captured to live outside the callable's own storage: the reload clears the tile's callback.
    std::string              name = "reloaded";
    std::vector<std::string> seen;
    // The map is captured as a raw pointer; a shared one would let the map hold itself through the
    // callback stored in its own tile.
    auto                     reload = lang::detached([name, &seen, map = m.get(), this](ArcObject*, ArcObject*) {
        map->loadMapFromArray({0}, 1, 1, sheet(8), 16, 16);
        // Reads the captured string after the reload has cleared the tile's callback, so the
        // running callable has to outlive that clearing.
        seen.push_back(name);
    });
    m->setTileProperties(3, ArcObject::NONE, reload);
    EXPECT_FALSE(m->overlapsWithCallback(body(2, 2, 4, 4).get()));
    EXPECT_EQ(seen, std::vector<std::string>{"reloaded"});
    EXPECT_EQ(m->getTileByIndex(0), 0);
}

// What a callback lets go of stays for the rest of the test: under the sanitizer a tile or an object freed in the
// middle of it fails these.
TEST_F(TileCollisionTest, AnObjectThatATileCallbackLetsGoOfFinishesItsTest) {
    auto                     m = map({3, 3}, 2, 1);
    // Made without `body`, which would keep a second holder. It spans x 12 to 20 and so overlaps
    // both cells, 0 to 16 and 16 to 32.
    auto                     held = lang::make<ArcObject>(12.0, 2.0, 8.0, 4.0);
    ArcObject*               object = held.get();
    // Watches the object without holding it, so expiry shows the moment the map's own hold on it
    // ends.
    std::weak_ptr<ArcObject> watched = held;
    std::vector<int>         cells;
    m->setTileProperties(3, ArcObject::NONE, lang::detached([&](ArcObject* tile, ArcObject* tested) {
                             cells.push_back(static_cast<ArcTile*>(tile)->mapIndex);
                             EXPECT_EQ(tested->get_width(), 8);
                             held = nullptr;  // its only holder
                         }));
    EXPECT_FALSE(m->overlapsWithCallback(object));
    EXPECT_EQ(cells, (std::vector<int>{0, 1})) << "the object goes on to the second cell";
    EXPECT_TRUE(watched.expired()) << "and goes once its test has ended";
}

TEST_F(TileCollisionTest, APairCallbackMayReloadTheMapWhoseTileItWasHanded) {
    auto m = map({1, 1}, 2, 1);
    int  pairs = 0, tileCalls = 0;
    m->setTileProperties(1, ArcObject::ANY, lang::detached([&](ArcObject*, ArcObject*) { ++tileCalls; }));
    // Spans x 12 to 20, over both cells, so a second pair would be counted if the map went on with
    // the tiles it had before the reload.
    auto crate = body(12, 2, 8, 4);
    EXPECT_TRUE(m->overlapsWithCallback(crate.get(), [&](ArcObject* tile, ArcObject*) {
        ++pairs;
        m->loadMapFromArray({0, 0}, 2, 1, sheet(8), 16, 16);
        EXPECT_TRUE(tile->isDestroyed()) << "the reload let go of the tile handed over";
        // Reporting an overlap would normally lead on to the tile's own callback; the count of 0
        // below shows that a destroyed tile is passed over.
        return true;
    }));
    EXPECT_EQ(pairs, 1) << "the second cell holds the new map's empty tile";
    EXPECT_EQ(tileCalls, 0) << "the tile let go of calls nothing back";
}

TEST_F(TileCollisionTest, PairCallbackTakesTheMapsArgumentPosition) {
    auto                     m = map({1}, 1, 1);
    auto                     crate = body(2, 2);
    std::vector<std::string> order;
    // Each call adds two words, first argument then second, so the four expected entries are two
    // calls: tile first without the flag, object first with it.
    auto                     who = [&](ArcObject* first, ArcObject* second) {
        order.push_back(first == crate.get() ? "object" : "tile");
        order.push_back(second == crate.get() ? "object" : "tile");
        return true;
    };
    m->overlapsWithCallback(crate.get(), who, false);
    m->overlapsWithCallback(crate.get(), who, true);
    EXPECT_EQ(order, (std::vector<std::string>{"tile", "object", "object", "tile"}));
}

TEST_F(TileCollisionTest, CellsTestedAreThoseUnderTheObjectPlusOneColumnAndRow) {
    auto m = map(std::vector<int>(25, 1), 5, 5);
    // The object exactly fills cell (1, 1), yet column 2 and row 2 are offered too. A pair
    // callback therefore has to make its own overlap decision.
    EXPECT_EQ(offered(*m, *body(16, 16, 16, 16)),
              (std::vector<std::pair<double, double>>{{16, 16}, {32, 16}, {16, 32}, {32, 32}}));
    EXPECT_EQ(offered(*m, *body(-10, 0, 16, 1)).size(), 2u);  // column 0, rows 0 and 1
    // The right edge is at -4, and even the extra column ends before column 0.
    EXPECT_TRUE(offered(*m, *body(-20, 0, 16, 1)).empty());
    // x 80 is the map's right edge, 5 * 16, so the first column under the object is already past
    // the last one.
    EXPECT_TRUE(offered(*m, *body(80, 0, 16, 16)).empty());
    EXPECT_FALSE(m->overlapsWithCallback(body(80, 0, 16, 16).get()));
    // In tiles this is 1e12 / 16 = 6.25e10, beyond a 32-bit int, so the range has to be limited to
    // the map before it becomes an index.
    EXPECT_EQ(offered(*m, *body(-1e12, -1e12, 3e12, 3e12)).size(), 25u) << "a huge object covers the map";
    // NaN fails every ordered comparison and has no defined conversion to int; the expected
    // outcome is no cells at all.
    EXPECT_TRUE(offered(*m, *body(std::nan(""), 0, 16, 16)).empty());
}

TEST_F(TileCollisionTest, MovingMapMovesItsTilesLastPositions) {
    auto m = map({1}, 1, 1);
    // The map now counts as having moved 5 to the right, and its tiles must carry the same offset:
    // their last x is 0 - 5 = -5.
    m->last->set(-5, 0);
    auto     crate = body(2, 2);
    ArcTile* tile = ArcTilemapTestAccess::tileObjects(*m)[1].get();
    m->overlapsWithCallback(crate.get());
    EXPECT_EQ(tile->last->get_x(), tile->get_x() - 5);
}

TEST_F(TileCollisionTest, CellIndexAndPositionQueries) {
    auto m = map(std::vector<int>(26 * 2, 0), 26, 2);
    EXPECT_EQ(m->getTileIndexByCoords(ArcPoint::weak(0, 0)), 0);
    // 26 * 16 = 416 is the right edge, which already lies outside, hence -1. Point (17, 17) is
    // column 1, row 1, so its index is 26 + 1 = 27.
    EXPECT_EQ(m->getTileIndexByCoords(ArcPoint::weak(416, 5)), -1);
    EXPECT_EQ(m->getTileIndexByCoords(ArcPoint::weak(17, 17)), 27);
    ArcPoint* point = m->getTileCoordsByIndex(27);
    // Gives the middle of the cell, 16 + 8 = 24, whereas `getTileCoords` with false gives the top
    // left corner, (48, 16) for cell (3, 1).
    EXPECT_EQ(point->get_x(), 24);
    EXPECT_EQ(point->get_y(), 24);
    point->put();
    m->setTile(3, 1, 5);
    auto coords = m->getTileCoords(5, false);
    ASSERT_TRUE(coords);
    EXPECT_EQ((*coords)[0]->get_x(), 48);
    EXPECT_EQ((*coords)[0]->get_y(), 16);
    // Points handed out by the map are put back by the caller, here one at a time.
    for (ArcPoint* p : *coords) p->put();
    // A value that is nowhere in the map yields no list at all rather than an empty one.
    EXPECT_EQ(m->getTileCoords(6), std::nullopt);
    // Not made through `blank`, so the fixture does not know this map and the test destroys it.
    auto empty = lang::make<ArcTilemap>();
    EXPECT_THROW(empty->getTileCoordsByIndex(0), lang::Error);
    empty->destroy();
}

TEST_F(TileCollisionTest, RayStopsAtTheSideOfTheFirstSolidCell) {
    auto      m = map({0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 5, 2);
    ArcPoint* hit = ArcPoint::get(-1, -1);
    // False means blocked. The solid cell covers x 48 to 64 and y 0 to 16, so a ray going right
    // along y 8 meets it at x 48.
    EXPECT_FALSE(m->ray(ArcPoint::weak(8, 8), ArcPoint::weak(72, 8), hit));
    EXPECT_EQ(hit->get_x(), 48);
    EXPECT_EQ(hit->get_y(), 8);
    // Entered from above: the cell's top side.
    EXPECT_FALSE(m->ray(ArcPoint::weak(56, 24), ArcPoint::weak(56, 0), hit));
    EXPECT_EQ(hit->get_x(), 56);
    EXPECT_EQ(hit->get_y(), 16);
    // Values that neither ray below could produce, so the final check shows that a clear ray, even
    // one of zero length, leaves the point alone.
    hit->set(-1, -1);
    EXPECT_TRUE(m->ray(ArcPoint::weak(8, 24), ArcPoint::weak(72, 24), hit));
    EXPECT_TRUE(m->ray(ArcPoint::weak(8, 8), ArcPoint::weak(8, 8), hit));
    EXPECT_EQ(hit->get_x(), -1);
    hit->put();
}

TEST_F(TileCollisionTest, TileToSpriteTakesTheCellsLookAndEmptiesIt) {
    auto m = blank();
    m->loadMapFromArray({2, 2}, 2, 1, sheet(4), 16, 16, std::nullopt, 0, 2, 1);
    m->setPosition(100, 50);
    auto shown = m->tileToSprite(0, 0);
    EXPECT_EQ(shown->get_x(), 100);
    EXPECT_EQ(shown->get_frame()->type, ArcFrame::REGULAR);
    EXPECT_EQ(m->getTile(0, 0), 0);
    // Value 1 is below the draw index: an empty frame of the tile size, and the cell is still emptied.
    m->setTile(0, 0, 1);
    // The third argument is what the cell holds afterwards: 0 when left out, 3 here, while -1
    // below leaves the old value in place.
    auto hidden = m->tileToSprite(0, 0, 3);
    EXPECT_EQ(hidden->get_frame()->type, ArcFrame::EMPTY);
    EXPECT_EQ(hidden->frameWidth, 16);
    EXPECT_EQ(m->getTile(0, 0), 3);
    auto kept = m->tileToSprite(1, 0, -1);
    EXPECT_EQ(kept->get_x(), 116);
    EXPECT_EQ(m->getTile(1, 0), 2);
    // The sprites are not in `objects`, so the test has to destroy them.
    for (auto& sprite : {shown, hidden, kept}) sprite->destroy();
}

}  // namespace
}  // namespace arc
