/*
 * Checks how a Tiled map file becomes a level: its tile maps, collision grid, one-way tiles and
 * painted background, and the lookups of objects, paths and properties. Most tests write a small
 * map with document(), splice more layers into its text if needed, and hand it to build(), which
 * registers the text under a test path and loads a TiledLevel from there. Broken maps go through
 * refusal(), which gives back the error message. The shipped level files are loaded as well, so a
 * change in the loader is tried on real data too.
 */
#include "game/helpers/levelstuff/TiledLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arc/ArcObject.h"
#include "arc/ArcSprite.h"
#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledObject.h"
#include "arc/addons/editors/tiled/TiledObjectLayer.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/tile/ArcTile.h"
#include "arc/tile/ArcTilemap.h"
#include "game/GameFixture.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "game/helpers/levelstuff/LevelManager.h"

using arc::ArcG;
using arc::ArcTilemap;
using game::helpers::levelstuff::LevelManager;
using game::helpers::levelstuff::TiledLevel;
using tiledtest::failureOf;

namespace {

// Size of a level in tiles; at 16 pixels each this gives the 416 x 240 world checked below.
// document() holds the same numbers as literal text, so both places must change together.
constexpr int W = 26, H = 15;

/// A level document with one tile layer (CSV cells) and the given layers and objects after it.
std::string document(const std::vector<int>& cells, const std::string& layerName = "Main",
                     const std::string& layerProperties = R"(<property name="tileset" value="altset"/>)",
                     const std::string& objects = R"(<object type="player_start" x="32" y="208" width="16" height="16"/>
                                                     <object type="enemy" x="64" y="208" width="16" height="16"/>)",
                     int firstGid = 1, const std::string& entityLayerName = "Entities") {
    std::string csv;
    // Cells are listed row by row, so column x of row y is entry y * W + x. The comma goes in
    // front of each cell but the first.
    for (size_t i = 0; i < cells.size(); ++i) csv += (i ? "," : "") + std::to_string(cells[i]);
    // The tileset marks its tile 16 as one-way. A cell holds the tile number plus firstGid, so the
    // one-way value is 17 with the default of 1 and 21 with 5. The default objects are one start
    // and one robot, because a level lacking either is refused.
    return R"(<map version="1.2" orientation="orthogonal" width="26" height="15" tilewidth="16" tileheight="16">
 <tileset firstgid=")" +
           std::to_string(firstGid) + R"(" name="altset" tilewidth="16" tileheight="16" tilecount="48" columns="16">
  <image source="../../images/tilesets/altset1.png" width="256" height="48"/>
  <tile id="16"><properties><property name="oneway" value="true"/></properties></tile>
 </tileset>
 <layer name=")" +
           layerName + R"(" width="26" height="15"><properties>)" + layerProperties +
           R"(</properties><data encoding="csv">)" + csv + R"(</data></layer>
 <objectgroup name=")" +
           entityLayerName + R"(">)" + objects + R"(</objectgroup>
 <objectgroup name="Enemies"/>
</map>)";
}

/// Whether the grid's cell has the named type.
bool cellIs(game::helpers::levelstuff::CollisionArray& grid, int column, int row, const std::string& type) {
    // The number of a type is looked up in the grid's own map, so the tests do not depend on it;
    // at() throws for an unknown type name.
    return grid.getSimpleArray()[row * grid.w + column] == grid.tileTypeMap.at(type);
}

std::vector<int> emptyCells() {
    // Parentheses matter here: braces would build a list of two numbers, 390 and 0.
    return std::vector<int>(W * H, 0);
}

/// The document with `extra` (layers, tilesets) put in front of its entity layer.
std::string withBeforeEntities(std::string text, const std::string& extra) {
    // The text must hold a layer named exactly "Entities". Otherwise find() gives npos and
    // replace() throws std::out_of_range.
    const std::string entities = R"(<objectgroup name="Entities")";
    return text.replace(text.find(entities), entities.size(), extra + entities);
}

/// The default start and robot, and more objects after them.
std::string startRobotAnd(const std::string& objects) {
    return R"(<object type="player_start" x="32" y="208" width="16" height="16"/>
              <object type="enemy" x="64" y="208" width="16" height="16"/>)" +
           objects;
}

/// The points as (x, y) pairs; puts them back.
std::vector<std::pair<double, double>> taken(const std::vector<arc::ArcPoint*>& points) {
    std::vector<std::pair<double, double>> pairs;
    for (auto* point : points) {
        // The coordinates are copied before put(), since a point that was handed back may be
        // reused for something else.
        pairs.emplace_back(point->get_x(), point->get_y());
        point->put();
    }
    return pairs;
}

class TiledLevelTest : public gametest::GameFixture {
protected:
    std::shared_ptr<TiledLevel> build(const std::string& text, int palette = 1) {
        // Each call registers its text under the same path, so a test can build several different
        // maps one after the other.
        tiledtest::addFile("data/levels/test.tmx", text);
        return lang::make<TiledLevel>("tiled:data/levels/test.tmx", nullptr, palette);
    }
    std::string refusal(const std::string& text) {
        return failureOf([&] { build(text); });
    }
    static std::shared_ptr<ArcTilemap> background(const TiledLevel& level) {
        // Needs at least one member in the group; the result is null if the first one is not a
        // tile map.
        return std::dynamic_pointer_cast<ArcTilemap>((*level.backgroundTiles->members)[0]);
    }
};

TEST_F(TiledLevelTest, EveryOneOfTheFiftyLevelsBuilds) {
    const auto& levels = LevelManager::get_instance()->levels();
    for (int i = 0; i < LevelManager::LEVEL_COUNT; ++i) {
        SCOPED_TRACE(levels[i].path);
        // The palettes take turns: index 0 gets 1, index 3 gets 4 and index 4 gets 1 again.
        const int palette = i % 4 + 1;
        auto      level = lang::make<TiledLevel>(levels[i].path, nullptr, palette);
        ASSERT_NE(level->mainTileMap, nullptr);
        EXPECT_EQ(level->mainTileMap->widthInTiles, W);
        EXPECT_EQ(level->mainTileMap->heightInTiles, H);
        ASSERT_TRUE(level->collidableTileLayers);
        EXPECT_EQ(level->collidableTileLayers->size(), 1u);
        EXPECT_EQ(level->foregroundTiles->length, 1);
        EXPECT_EQ(level->backgroundTiles->length, 1) << "the generated background";
        // A background is generated for palette 1 as well, but it stays hidden.
        EXPECT_EQ(background(*level)->get_visible(), palette != 1);
        EXPECT_EQ(level->oneWayTiles, std::vector<int>{17});
        EXPECT_EQ(level->originalMainArray.size(), size_t(W * H));

        ASSERT_NE(level->collisionArray, nullptr);
        for (int cell = 0; cell < W * H; ++cell) {
            const int v = level->originalMainArray[cell];
            // This list holds the cells as the file has them, before walls are shaped: 0 is empty,
            // 16 a wall and 17 one-way.
            ASSERT_TRUE(v == 0 || v == 16 || v == 17) << "cell " << cell;
            const std::string type = v == 0 ? "empty" : v == 17 ? "oneway" : "solid";
            // Turns the flat index back into a position: cell 30 is column 4 of row 1.
            EXPECT_TRUE(cellIs(*level->collisionArray, cell % W, cell / W, type)) << "cell " << cell;
            if (v == 17) {
                // Shaping changes the numbers of wall tiles, so a one-way cell has to get its 17
                // back afterwards. The collision setting belongs to that number and would not
                // apply to another.
                EXPECT_EQ(level->mainTileMap->getTileByIndex(cell), 17) << "one-way tile put back unshaped";
                EXPECT_EQ(level->mainTileMap->getTileCollisions(17), arc::ArcObject::UP);
            }
        }
        EXPECT_EQ(ArcG::worldBounds->width, 416);
        EXPECT_EQ(ArcG::worldBounds->height, 240);
        int robots = 0;
        // isRobotType() counts as 0 or 1, so the sum is the number of robots.
        for (const auto& object : level->entityLayer->objects) robots += TiledLevel::isRobotType(object->type);
        EXPECT_GE(robots, 2);
        EXPECT_LE(robots, 12);
        EXPECT_EQ(level->enemyLayer, nullptr) << "the layer is named \"Enemies\"";
    }
}

TEST_F(TiledLevelTest, AOneWayCellBetweenWallsShapesThemAsIfEmptyAndCollidesOnlyFromAbove) {
    auto      cells = emptyCells();
    const int row = 10;
    // A wall, a one-way tile and a wall side by side. The second map is the same with the middle
    // cell empty.
    cells[row * W + 4] = 16;
    cells[row * W + 5] = 17;
    cells[row * W + 6] = 16;
    auto withPlatform = build(document(cells));
    cells[row * W + 5] = 0;
    auto withGap = build(document(cells));
    for (int x : {4, 6}) {
        // A wall's picture depends on its neighbours. The same picture in both maps shows that the
        // one-way cell counted as empty while the walls were shaped.
        EXPECT_EQ(withPlatform->mainTileMap->getTile(x, row), withGap->mainTileMap->getTile(x, row)) << x;
    }
    EXPECT_EQ(withPlatform->mainTileMap->getTile(5, row), 17);
    EXPECT_EQ(withPlatform->mainTileMap->getTileCollisions(17), arc::ArcObject::UP);
    EXPECT_TRUE(cellIs(*withPlatform->collisionArray, 5, row, "oneway"));
    EXPECT_TRUE(cellIs(*withPlatform->collisionArray, 4, row, "solid"));
}

TEST_F(TiledLevelTest, OneWayValuesFollowTheTilesetsFirstGidAndAreListedOnce) {
    auto cells = emptyCells();
    cells[100] = 21;  // tile 16 of a tileset starting at 5
    // The tileset's tile 0, which is not one-way, so it must not show up in the list.
    cells[101] = 5;
    auto level = build(document(cells, "Main", R"(<property name="tileset" value="altset"/>)",
                                R"(<object type="player_start" x="0" y="0"/><object type="heavy" x="9" y="0"/>)", 5));
    EXPECT_EQ(level->oneWayTiles, std::vector<int>{21});
    // Cell 100 is column 22 of row 3, as 3 * 26 + 22 = 100.
    EXPECT_TRUE(cellIs(*level->collisionArray, 100 % W, 100 / W, "oneway"));
    EXPECT_EQ(level->mainTileMap->getTileByIndex(100), 21);
    // Scans the same tileset a second time; 21 is already listed and must not be added again.
    level->getOneWayIndices(*level->getTileSet("altset"));
    EXPECT_EQ(level->oneWayTiles, std::vector<int>{21});
}

TEST_F(TiledLevelTest, EachLayerGetsOnlyItsOwnOneWayCellsBack) {
    auto main = emptyCells();
    // The one-way cell of the main layer is at column 3, row 5, and that of the second layer at
    // column 9, row 7. As they do not overlap, a cell restored into the wrong map shows up.
    main[5 * W + 3] = 17;
    auto        text = document(main);
    std::string second = R"(<layer name="Deco" width="26" height="15"><properties>
        <property name="tileset" value="altset"/><property name="nocollide" value=""/></properties><data encoding="csv">)";
    for (int i = 0; i < W * H; ++i) second += (i ? "," : "") + std::string(i == 7 * W + 9 ? "17" : "0");
    // The replacement below removes the start of the Entities tag, so the new text has to end with
    // that same start.
    second += "</data></layer>\n <objectgroup name=\"Entities\"";
    text.replace(text.find(R"(<objectgroup name="Entities")"), std::string(R"(<objectgroup name="Entities")").size(),
                 second);
    auto level = build(text);
    // The nocollide layer takes the place of the generated background, so it is the one map that
    // background() finds.
    ASSERT_EQ(level->backgroundTiles->length, 1);
    auto deco = background(*level);
    EXPECT_EQ(deco->getTile(9, 7), 17) << "its own one-way cell";
    EXPECT_EQ(deco->getTile(3, 5), 0) << "not the main layer's";
    EXPECT_EQ(level->mainTileMap->getTile(3, 5), 17);
    EXPECT_EQ(level->oneWayTiles, std::vector<int>{17}) << "listed once for both layers";
}

TEST_F(TiledLevelTest, ThePalettePaintsTheBackground) {
    auto cells = emptyCells();
    // A floor in the last row gives the wall map something other than 0 to show through in the
    // check on column 0 below.
    for (int x = 0; x < W; ++x) cells[(H - 1) * W + x] = 16;
    auto stripes = build(document(cells), 2);
    auto map = background(*stripes);
    // Palette 2 changes tiles from row to row: 35 in row 0, 34 in row 1.
    EXPECT_EQ(map->getTile(3, 0), 35);
    EXPECT_EQ(map->getTile(3, 1), 34);
    auto columns = build(document(cells), 3);
    map = background(*columns);
    // Palette 3 changes them from column to column: 35 in column 0, 34 in column 1.
    EXPECT_EQ(map->getTile(0, 5), 35);
    EXPECT_EQ(map->getTile(1, 5), 34);
    auto blocks = build(document(cells), 4);
    map = background(*blocks);
    // Palette 4 lays blocks of two by two tiles, the first at column 1, row 1: 34 and 35 above 36
    // and 37.
    EXPECT_EQ(map->getTile(1, 1), 34);
    EXPECT_EQ(map->getTile(2, 1), 35);
    EXPECT_EQ(map->getTile(1, 2), 36);
    EXPECT_EQ(map->getTile(2, 2), 37);
    // Blocks start at the odd columns, so the last one starts at 25 and its right half would be
    // column 26, outside the map.
    EXPECT_EQ(map->getTile(25, 1), 34) << "the last block writes only its left half";
    EXPECT_EQ(map->getTile(0, 0), 0) << "row 0 and column 0 keep the wall map's values";
    // The file has 16 in this cell. The 1 is the number that shaping gave the wall there.
    EXPECT_EQ(map->getTile(0, H - 1), 1);
    EXPECT_EQ(stripes->get_path(), "tiled:data/levels/test.tmx");
}

TEST_F(TiledLevelTest, ANocollideLayerIsTheBackgroundAndAnOverlayLayerIsNeitherDrawnNorCollided) {
    auto nocollide = build(document(
        emptyCells(), "Main", R"(<property name="tileset" value="altset"/><property name="nocollide" value=""/>)"));
    EXPECT_EQ(nocollide->backgroundTiles->length, 1) << "no generated background";
    // The list is not created at all when no layer collides, so code that uses it has to check for
    // that. collideWithLevel() then reports no hit.
    EXPECT_FALSE(nocollide->collidableTileLayers);
    auto box = lang::make<arc::ArcObject>(0, 0, 16, 16);
    EXPECT_FALSE(nocollide->collideWithLevel(box.get()));
    auto overlay = build(document(emptyCells(), "MAIN",
                                  R"(<property name="tileset" value="altset"/><property name="overlay" value=""/>)"));
    EXPECT_EQ(overlay->overlayTiles->length, 1);
    // The overlay property moves the layer out of the foreground group, but it still serves as the
    // main tile map.
    EXPECT_EQ(overlay->foregroundTiles->length, 0);
    EXPECT_NE(overlay->mainTileMap, nullptr) << "the main layer's name is compared in lower case";
}

TEST_F(TiledLevelTest, AFallingObjectLandsOnAOneWayPlatformAndARisingOnePassesThrough) {
    auto cells = emptyCells();
    // A platform across the whole of row 8, whose top edge is at y = 128.
    for (int x = 0; x < W; ++x) cells[8 * W + x] = 17;
    auto level = build(document(cells));
    auto falling = lang::make<arc::ArcObject>(40, 8 * 16 - 15, 16, 16);
    // The box is 16 high. Its bottom edge went from 124, above the platform, to 129, one pixel
    // inside it. It came from above, so it is set back to y = 112, with its bottom on 128.
    falling->last->set(40, 8 * 16 - 20);
    EXPECT_TRUE(level->collideWithLevel(falling.get()));
    EXPECT_EQ(falling->get_y(), 8 * 16 - 16);
    auto rising = lang::make<arc::ArcObject>(40, 8 * 16 + 1, 16, 16);
    // This box moved up from y = 134 to 129 and overlaps the same tile from below. A tile that
    // collides only on its upper side leaves it where it is.
    rising->last->set(40, 8 * 16 + 6);
    level->collideWithLevel(rising.get());
    EXPECT_EQ(rising->get_y(), 8 * 16 + 1);
}

TEST_F(TiledLevelTest, BrokenLevelFilesAreRefusedWithAMessageNamingTheFile) {
    // Start and robot are kept apart so that a case can leave out one of them or repeat the start.
    const std::string start = R"(<object type="player_start" x="0" y="0"/>)";
    const std::string robot = R"(<object type="Enemy" x="9" y="0"/>)";
    // Each case changes one thing in a map that would otherwise load. The messages are compared in
    // full, so rewording one in the level code means changing it here too.
    struct Case {
        std::string text, message;
    } cases[] = {
        {document(emptyCells(), "Main", ""),
         "'tileset' property not defined for the 'Main' layer. Please add the property to the layer."},
        {document(emptyCells(), "Main", R"(<property name="tileset" value="other"/>)"),
         "Tileset 'other not found. Did you misspell the 'tilesheet' property in Main' layer?"},
        {document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)", start + robot, 1, "Things"),
         "Entities layer not found"},
        {document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)", robot),
         "Level tiled:data/levels/test.tmx: the layer \"Entities\" holds 0 player starts, not one"},
        {document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)", start + start + robot),
         "Level tiled:data/levels/test.tmx: the layer \"Entities\" holds 2 player starts, not one"},
        {document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)", start),
         "Level tiled:data/levels/test.tmx: the layer \"Entities\" holds no robot"},
        {document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)",
                  start + R"(<object type="Enemy" x="99999999999999" y="0"/>)"),
         "object attribute x does not fit in 32 bits"},
        {document(emptyCells(), "Back", R"(<property name="tileset" value="altset"/>)"),
         "Level tiled:data/levels/test.tmx: no tile layer is named \"main\""},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.text), c.message);
    // Checked apart from the table because refusal() always builds with palette 1.
    EXPECT_EQ(failureOf([&] { build(document(emptyCells()), 5); }),
              "Level tiled:data/levels/test.tmx: palette 5 is not one of 1 to 4");
}

TEST_F(TiledLevelTest, ABoxSlidesInTheRangeOfTheLastBoundsObjectWithItsExactName) {
    auto        level = build(document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)",
                                       R"(<object type="player_start" x="0" y="0"/><object type="enemy" x="9" y="0"/>
                                   <object name="a" type="bigbox" x="50" y="0" width="32" height="32"/>
                                   <object name="a" type="BOUNDS" x="16" y="0" width="100" height="8"/>
                                   <object name="a" type="bounds" x="32" y="0" width="200" height="8"/>
                                   <object name="A" type="bounds" x="0" y="0" width="10" height="8"/>
                                   <object name="box" type="bigbox" x="50" y="0" width="32" height="32"/>)"));
    const auto& objects = level->entityLayer->objects;
    // Object 2 is the box named "a". Two bounds objects share its name, and the later one, at x =
    // 32 with a width of 200, gives the range 32 to 232. The one named "A" comes later still but
    // differs in letter case.
    auto        bounds = level->getBoundsData(*objects[2]);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->min, 32);
    EXPECT_EQ(bounds->max, 232);
    // Object 6 is named "box" and no bounds object has that name, so there is no range.
    EXPECT_FALSE(level->getBoundsData(*objects[6]));
}

TEST_F(TiledLevelTest, APathIsTheLastPolylineWithTheObjectsNameMovedToItsPlaceAndSnappedToEightPixels) {
    using Points = std::vector<std::pair<double, double>>;
    auto empty = lang::make<TiledLevel>(std::string("assets/data/levels/empty.tmx"), nullptr, 1);
    auto lift = empty->getObjectByName("lift", *empty->entityLayer);
    EXPECT_EQ(lift->type, "movingplatform");
    // The first point is repeated at the end, so this path is a closed loop.
    EXPECT_EQ(taken(empty->getPathData(*lift)), (Points{{96, 128}, {256, 128}, {256, 80}, {96, 80}, {96, 128}}));

    // Three objects are named "p". The second polyline replaces the first, and the polygon after
    // it is ignored.
    auto level = build(document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)", startRobotAnd(R"(
        <object name="p" x="0" y="0"><polyline points="0,0 8,8"/></object>
        <object name="p" x="3" y="5"><polyline points="0,0 10,3 -13,12 1,-1 -7,-9"/></object>
        <object name="p" x="40" y="40"><polygon points="0,0 8,0 8,8"/></object>
        <object name="q" x="8" y="8"><polyline points="0,0 8,8"/></object>)")));
    auto pathOf = [&](const std::string& name) {
        // The path is found by name alone, so an object with nothing but a name is enough to ask
        // for it.
        auto object = lang::make<arc::TiledObject>();
        object->name = name;
        return taken(level->getPathData(*object));
    };
    // The points of the second polyline plus its place (3, 5) are (3, 5), (13, 8), (-10, 17), (4,
    // 4) and (-4, -4). Each coordinate then goes to the nearest multiple of 8: 13 becomes 16 and
    // -10 becomes -8. Halves go up, so 4 becomes 8 and -4 becomes 0.
    const Points snapped{{0, 8}, {16, 8}, {-8, 16}, {8, 8}, {0, 0}};
    EXPECT_EQ(pathOf("p"), snapped) << "half way (4 and -4 px) rounds up; a polygon is no path";
    EXPECT_EQ(pathOf("p"), snapped) << "the level's own points are left as they are";
    EXPECT_EQ(pathOf("P"), Points{}) << "names match in letter case";
}

TEST_F(TiledLevelTest, ThePlayerPositionIsTheLastStartOfTheEntityLayers) {
    // The map gets three starts: at (32, 208) in "ENTITIES", at (48, 64) in "Entities" and, added
    // below, at (300, 8) in "Starts". The second one is expected.
    auto text = withBeforeEntities(
        document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)",
                 R"(<object type="PLAYER_START" gid="1" x="48" y="64" width="16" height="16"/>
                    <object type="heavy" x="64" y="208" width="16" height="16"/>)"),
        R"(<objectgroup name="ENTITIES"><object type="player_start" x="32" y="208"/></objectgroup>)");
    const std::string enemies = R"(<objectgroup name="Enemies"/>)";
    // Replacing zero characters inserts the text, so "Starts" lands between "Entities" and
    // "Enemies".
    text.replace(text.find(enemies), 0,
                 R"(<objectgroup name="Starts"><object type="player_start" x="300" y="8"/></objectgroup>)");
    auto  level = build(text);
    auto* position = level->getPlayerPosition();
    EXPECT_EQ(position->get_x(), 48) << "a later layer of another name does not count";
    // The gid makes this start a tile object, whose y is its bottom edge. 64 minus the height of
    // 16 gives the top, 48.
    EXPECT_EQ(position->get_y(), 48) << "a tile object stands on its y";
    // The caller owns the returned point and hands it back after use.
    position->put();
}

TEST_F(TiledLevelTest, NamedObjectsAndTheCollectibleLayerAreFoundOrRefusedByName) {
    auto text = withBeforeEntities(
        document(emptyCells(), "Main", R"(<property name="tileset" value="altset"/>)",
                 startRobotAnd(R"(<object name="a" type="first" x="1" y="0"/><object name="a" type="second" x="2"
                                   y="0"/>)")),
        R"(<objectgroup name="collectibles"><object name="one" x="0" y="0"/></objectgroup>
           <objectgroup name="collectibles"><object name="two" x="0" y="0"/></objectgroup>
           <objectgroup name="Collectibles"/>)");
    auto level = build(text);
    // Here the first object of that name wins, while bounds and paths take the last one.
    EXPECT_EQ(level->getObjectByName("a", *level->entityLayer)->type, "first");
    EXPECT_EQ(failureOf([&] { level->getObjectByName("A", *level->entityLayer); }),
              "Object A not found in layer arc.addons.editors.tiled.TiledObjectLayer");
    // The layer "Collectibles" comes later but differs in letter case. It has no objects, so
    // reading the first one from it would be out of range.
    EXPECT_EQ(level->getCollectibleLayer()->objects[0]->name, "two") << "the last layer of the exact name";
    auto without = build(document(emptyCells()));
    // A level without this layer still loads; only asking for the layer fails.
    EXPECT_EQ(failureOf([&] { without->getCollectibleLayer(); }), "Collectible layer not found");
}

TEST_F(TiledLevelTest, TypedPropertiesReadTheTextOrGiveTheirDefaultWhenMissing) {
    auto object = lang::make<arc::TiledObject>();
    object->properties = lang::make<arc::TiledPropertySet>();
    // Numbers are read from the front of the text as far as they go. " -42px" gives -42, and
    // "2.5e1 m" gives 2 as an integer and 25 as a float. "0x1F" is 31 as an integer but 0 as a
    // float, which stops at the x.
    object->properties->keys = {{"yes", "TRUE"}, {"word", "yes"}, {"n", " -42px"},
                                {"hex", "0x1F"}, {"none", "px"},  {"f", "2.5e1 m"}};
    // A missing property gives false or -1. A text with no number in it gives 0 as an integer and
    // NaN as a float, so the two cases can be told apart.
    struct Case {
        std::string property;
        bool        asBool;
        int         asInt;
        double      asFloat;
    } cases[] = {
        {"yes", true, 0, NAN},   {"word", false, 0, NAN}, {"n", false, -42, -42},     {"hex", false, 31, 0},
        {"none", false, 0, NAN}, {"f", false, 2, 25},     {"missing", false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(TiledLevel::getBool(*object, c.property), c.asBool);
        EXPECT_EQ(TiledLevel::getInt(*object, c.property), c.asInt);
        const double asFloat = TiledLevel::getFloat(*object, c.property);
        // NaN is not equal to itself, so EXPECT_EQ would fail even on the right result.
        if (std::isnan(c.asFloat)) {
            EXPECT_TRUE(std::isnan(asFloat)) << asFloat;
        } else {
            EXPECT_EQ(asFloat, c.asFloat);
        }
    }
    EXPECT_EQ(TiledLevel::getInt(*lang::make<arc::TiledObject>(), "n"), -1) << "an object without properties";
}

TEST_F(TiledLevelTest, ImageLayersAndImageObjectsBecomeDecorationSprites) {
    // Stands in for an image of the "assets/tiled/" folder: the sprite finds it in the graphic cache.
    auto deco = ArcG::bitmap->create(20, 10, 0xFFFF0000, false, std::string("assets/tiled/deco.png"));
    // The first tileset covers the values 1 to 48, so the image collection starts at 49. It holds
    // one tile, which leaves the value 50 of "stray" without an image.
    auto text = withBeforeEntities(document(emptyCells()), R"(
        <imagelayer name="sky" x="24" y="-8"><image source="altset2.png"/></imagelayer>
        <objectgroup name="Deco">
          <object name="big" gid="49" x="100" y="150" width="40" height="20" rotation="30">
            <properties><property name="depth" value="0.5"/></properties></object>
          <object name="same" gid="49" x="7" y="30" width="20" height="10"/>
          <object name="stray" gid="50" x="0" y="0" width="20" height="10"/>
        </objectgroup>)");
    // Inserted ahead of the tile layer, so that the second tileset stands next to the first and
    // before the layers.
    text.replace(text.find(" <layer"), 0, R"(<tileset firstgid="49" name="imageCollection" tilewidth="20"
        tileheight="10" tilecount="1" columns="0"><tile id="0"><image width="20" height="10"
        source="deco.png"/></tile></tileset>)");
    auto level = build(text);

    // Building the level does not load image layers; this call does.
    level->loadImages();
    ASSERT_EQ(level->imagesLayer->length, 1);
    auto sky = std::dynamic_pointer_cast<arc::ArcSprite>((*level->imagesLayer->members)[0]);
    EXPECT_EQ(sky->get_x(), 24);
    EXPECT_EQ(sky->get_y(), -8);
    EXPECT_EQ(sky->get_graphic()->assetsKey, "assets/images/tilesets/altset2.png");

    const auto& objects = std::dynamic_pointer_cast<arc::TiledObjectLayer>(level->getLayer("Deco"))->objects;
    // The generated background is already in the group, so the new sprites are found relative to
    // the earlier count.
    const int   before = level->backgroundTiles->length;
    level->loadImageObject(*objects[0]);
    level->loadImageObject(*objects[1]);
    ASSERT_EQ(level->backgroundTiles->length, before + 2);
    auto big = std::dynamic_pointer_cast<arc::ArcSprite>((*level->backgroundTiles->members)[before]);
    EXPECT_EQ(big->get_graphic(), deco);
    EXPECT_EQ(big->get_x(), 100);
    // The image is 10 pixels high, so its top is at 150 - 10 = 140. The origin (0, 10) is the
    // lower left corner, which keeps that corner on the object's position while the sprite is
    // scaled and turned.
    EXPECT_EQ(big->get_y(), 140) << "its bottom edge on the object's y";
    EXPECT_EQ(big->origin->get_x(), 0);
    EXPECT_EQ(big->origin->get_y(), 10);
    // The object's size divided by the image's: 40 / 20 and 20 / 10.
    EXPECT_EQ(big->scale->get_x(), 2);
    EXPECT_EQ(big->scale->get_y(), 2);
    EXPECT_EQ(big->get_angle(), 30);
    EXPECT_TRUE(big->get_antialiasing());
    // Taken from the object's depth property; the next object has none and scrolls at 1.
    EXPECT_EQ(big->scrollFactor->get_x(), 0.5);
    EXPECT_EQ(big->scrollFactor->get_y(), 0.5);
    auto same = std::dynamic_pointer_cast<arc::ArcSprite>((*level->backgroundTiles->members)[before + 1]);
    EXPECT_EQ(same->scale->get_x(), 1);
    EXPECT_FALSE(same->get_antialiasing()) << "neither scaled nor turned";
    EXPECT_EQ(same->scrollFactor->get_x(), 1);
    EXPECT_EQ(failureOf([&] { level->loadImageObject(*objects[2]); }),
              "Level tiled:data/levels/test.tmx: the object \"stray\" names tile 50, which has no image in a tileset "
              "\"imageCollection\"");
}

}  // namespace
