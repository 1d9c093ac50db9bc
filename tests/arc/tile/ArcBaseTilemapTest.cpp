/*
 * Checks what the base tile map does when values are loaded: which hooks it calls and when, how
 * the index rules are settled, and what a second or a refused load leaves behind. `RecordingMap`
 * implements the hooks the base class leaves open and logs each call, so a load can run to its end
 * without a tile sheet. A bare base map shows the opposite case, where a missing hook throws.
 */
#include "arc/tile/ArcBaseTilemap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/tile/ArcTile.h"
#include "lang/Error.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

/// A map that records the hooks the loading runs, and the values as `cacheGraphics` sees them.
class RecordingMap : public ArcBaseTilemap {
public:
    void cacheGraphics(int, int, const ArcTilemapGraphic&) override {
        calls.push_back("cacheGraphics");
        // This is a copy, so it keeps the values as they were at this moment, whatever happens to
        // the map later.
        valuesAtCache = *get_data();
    }
    void initTileObjects() override {
        calls.push_back("initTileObjects");
        tileObjects().clear();
        // Twenty objects cover indices 0 to 19, more than the highest value these tests load or
        // map to, which is 9.
        for (int i = 0; i < 20; ++i) tileObjects().push_back(lang::make<ArcTile>(nullptr, i, 1, 1, true, 0));
    }
    void computeDimensions() override { calls.push_back("computeDimensions"); }
    void updateMap() override { calls.push_back("updateMap"); }
    // The tiles created in `initTileObjects` are destroyed here, before the base class cleans up.
    void onDestroy() override {
        for (auto& tile : tileObjects()) tile->destroy();
        ArcBaseTilemap::onDestroy();
    }

    std::vector<std::string> calls;
    std::vector<int>         valuesAtCache;
};

class ArcBaseTilemapTest : public test::EngineFixture {
protected:
    void TearDown() override {
        // The map is destroyed while the engine's statics are still in place.
        map->destroy();
        EngineFixture::TearDown();
    }
    // gtest builds a new fixture for each test, so no test sees another's map. The map is created
    // before `SetUp` runs.
    std::shared_ptr<RecordingMap> map = lang::make<RecordingMap>();
};

TEST_F(ArcBaseTilemapTest, NewMapIsAnEmptyImmovableTileMap) {
    EXPECT_EQ(map->arcType, ArcType::TILEMAP);
    EXPECT_TRUE(map->get_immovable());
    EXPECT_FALSE(map->get_moves());
    EXPECT_EQ(map->auto_, ArcTilemapAutoTiling::OFF);
    EXPECT_EQ(map->widthInTiles, 0);
    EXPECT_EQ(map->getData(), nullptr);
}

TEST_F(ArcBaseTilemapTest, HooksRunAfterTheValuesWereShapedRemappedAndRandomised) {
    // Under AUTO a lone filled cell becomes 1 and its empty neighbours stay 0; the remap then turns 1 into 5 and
    // the random pass turns every 5 into 9: the sheet is asked for only after all three.
    map->setCustomTileMappings(std::vector<int>{0, 5}, std::vector<int>{5}, std::vector<std::vector<int>>{{9}},
                               [] { return 0.0; });
    // The random function returns 0.0 and the list for 5 has the single entry 9, so the outcome is
    // fixed: the middle cell goes from 3 to 1, then 5, then 9.
    map->loadMapFromArray({0, 0, 0, 0, 3, 0, 0, 0, 0}, 3, 3, nullptr, 0, 0, ArcTilemapAutoTiling::AUTO);
    EXPECT_EQ(map->calls,
              (std::vector<std::string>{"cacheGraphics", "initTileObjects", "computeDimensions", "updateMap"}));
    EXPECT_EQ(map->valuesAtCache, (std::vector<int>{0, 0, 0, 0, 9, 0, 0, 0, 0}));
}

TEST_F(ArcBaseTilemapTest, IndexRulesOfALoad) {
    struct Case {
        const char*                         name;
        std::optional<ArcTilemapAutoTiling> mode;
        int                                 starting, draw, collide;
        ArcTilemapAutoTiling                wantMode;
        int                                 wantStarting, wantDraw, wantCollide;
    };
    const Case cases[] = {
        {"auto-tiling forces every index to 1", ArcTilemapAutoTiling::ALT, 5, 3, 4, ArcTilemapAutoTiling::ALT, 1, 1, 1},
        {"no mode is OFF and keeps the indices", std::nullopt, 2, 3, 4, ArcTilemapAutoTiling::OFF, 2, 3, 4},
        {"a negative starting index is stored as 0", std::nullopt, -3, 1, 1, ArcTilemapAutoTiling::OFF, 0, 1, 1},
    };
    // The cases share one map, so each load must also overwrite the rules the one before it left
    // behind. With ALT, for example, 5, 3 and 4 all become 1, and the next case has to bring back
    // its own 2, 3 and 4.
    for (const Case& c : cases) {
        map->loadMapFromArray({1, 2}, 2, 1, nullptr, 0, 0, c.mode, c.starting, c.draw, c.collide);
        EXPECT_EQ(map->auto_, c.wantMode) << c.name;
        EXPECT_EQ(map->get_startingIndex(), c.wantStarting) << c.name;
        EXPECT_EQ(map->get_drawIndex(), c.wantDraw) << c.name;
        EXPECT_EQ(map->get_collideIndex(), c.wantCollide) << c.name;
    }
}

TEST_F(ArcBaseTilemapTest, MapKeepsItsOwnCopyOfTheValues) {
    std::vector<int> values{1, 2, 3, 4};
    map->loadMapFromArray(values, 2, 2, nullptr);
    // Changing the caller's vector after the load must not reach the map.
    values[0] = 7;
    EXPECT_EQ(map->getTileByIndex(0), 1);
    EXPECT_EQ(map->totalTiles, 4);
}

TEST_F(ArcBaseTilemapTest, SecondLoadReplacesAllButTheRemapping) {
    map->setCustomTileMappings(std::vector<int>{0, 2});
    map->loadMapFromArray({1, 1}, 2, 1, nullptr, 0, 0, ArcTilemapAutoTiling::AUTO);
    map->loadMapFromArray({1, 0, 0}, 3, 1, nullptr, 0, 0, std::nullopt, 4, 2, 3);
    EXPECT_EQ(map->widthInTiles, 3);
    EXPECT_EQ(map->totalTiles, 3);
    EXPECT_EQ(map->auto_, ArcTilemapAutoTiling::OFF);
    EXPECT_EQ(map->get_startingIndex(), 4);
    // The mapping turns 1 into 2 and was set before the first load, yet it still applies here: {1,
    // 0, 0} becomes {2, 0, 0}. Size, mode and indices come from the second load alone.
    EXPECT_EQ(*map->getData(), (std::vector<int>{2, 0, 0}));
}

TEST_F(ArcBaseTilemapTest, ValuesThatDoNotFillTheMapAreRefused) {
    map->loadMapFromArray({1, 2, 3, 4}, 2, 2, nullptr);
    // The valid load has logged its hooks; clearing them lets the check below see only those of
    // the refused loads.
    map->calls.clear();
    // A 2 x 2 map needs 4 values and gets 3. The uneven rows below fail likewise, with 2 + 1
    // values for two rows of 2. The refusal comes before any hook runs and before the old values
    // are touched.
    EXPECT_THROW(map->loadMapFromArray({1, 2, 3}, 2, 2, nullptr), lang::Error);
    EXPECT_THROW(map->loadMapFrom2DArray({{1, 2}, {3}}, nullptr), lang::Error);
    EXPECT_TRUE(map->calls.empty());
    EXPECT_EQ(*map->getData(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ArcBaseTilemapTest, UnimplementedOperationsThrowTheirName) {
    auto bare = lang::make<ArcBaseTilemap>();
    try {
        // The values are fine, so the load gets as far as its first hook, `cacheGraphics`, and the
        // message names that hook.
        bare->loadMapFromArray({1}, 1, 1, nullptr);
        FAIL() << "no throw";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "cacheGraphics must be implemented");
    }
    EXPECT_THROW(bare->updateTile(0), lang::Error);
    EXPECT_THROW(bare->setDirty(), lang::Error);
    try {
        bare->ray(ArcPoint::weak(), ArcPoint::weak());
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "ray must be implemented");
    }
    // The map must still be destroyable after the load broke off halfway.
    bare->destroy();
}

TEST_F(ArcBaseTilemapTest, BoundsAreTheMapsBox) {
    map->setPosition(3, 4);
    map->setSize(30, 40);
    // Without an argument the result is a rectangle from the pool, which the caller has to put
    // back.
    ArcRect* pooled = map->getBounds();
    EXPECT_EQ(pooled->x, 3);
    EXPECT_EQ(pooled->height, 40);
    ArcRect* given = ArcRect::get();
    // A rectangle passed in is filled and returned itself, so no second one is taken from the
    // pool.
    EXPECT_EQ(map->getBounds(given), given);
    EXPECT_EQ(given->width, 30);
    pooled->put();
    given->put();
}

}  // namespace
}  // namespace arc
