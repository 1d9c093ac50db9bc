/*
 * Parses the TMX levels into a cell grid plus a list of objects and checks both the file format
 * and the layout. For each level the parameterised test first runs the reader, which reports
 * format errors while it fills the grid, and then the placement check, which works only on that
 * result. The remaining tests read the files again to look at things across levels or at the grid
 * alone. The helpers mostly report with EXPECT, so one run can list many problems of a level under
 * the test that called them.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetFiles.h"

using assettest::readAsset;

namespace {

// The grid is 26 x 15 cells of 16 px, which makes a level 416 x 240 pixels.
constexpr int kCols = 26;
constexpr int kRows = 15;
constexpr int kTile = 16;

// One object of the Entities layer. Position and size are in pixels, not cells, with x and y at
// the top left corner.
struct LevelObject {
    std::string type, name;
    int         x = 0, y = 0, width = 0, height = 0;
};

struct Level {
    std::vector<int>         cells;  // kCols x kRows cell values of the main layer
    // In file order, with every type kept, including bounds and paths.
    std::vector<LevelObject> objects;

    // Cells are stored row by row, so column 3 of row 2 is at 2 * 26 + 3 = 55. Anything outside
    // the map reads as 0, an open cell, which lets callers ask about neighbours of edge cells
    // without checking first.
    int cell(int col, int row) const {
        if (col < 0 || col >= kCols || row < 0 || row >= kRows) return 0;
        return cells[row * kCols + col];
    }
    // Values are tile ids plus the tileset's first id of 1. The solid wall is 16; 17 is tile 16,
    // the one that the tileset marks as one-way.
    bool wall(int col, int row) const { return cell(col, row) == 16; }
    // A one-way cell can be stood on but does not count as a wall, so bodies may overlap it.
    bool floor(int col, int row) const { return cell(col, row) == 16 || cell(col, row) == 17; }
};

// 57 ids: the empty level, the fifty numbered ones and six old ones.
std::vector<std::string> levelIds() {
    std::vector<std::string> ids = {"assets/data/levels/empty.tmx"};
    for (int i = 1; i <= 50; ++i) ids.push_back("assets/data/levels/level" + std::to_string(i) + ".tmx");
    for (int i = 1; i <= 6; ++i) ids.push_back("assets/data/levels/old/oldlevel" + std::to_string(i) + ".tmx");
    return ids;
}

// These types count towards the robot limits and must keep the larger distance from the start.
bool isRobot(const std::string& type) {
    return type == "enemy" || type == "heavy" || type == "flyer" || type == "jumper";
}

// Checks the document against what the level reader and builder rely on, and returns what it holds.
Level readLevel(const std::string& id) {
    Level level;
    auto  text = readAsset(id);
    EXPECT_TRUE(text.has_value()) << id;
    // Returns by hand because ASSERT macros work only in functions that return void.
    if (!text) return level;
    pugi::xml_document doc;
    auto               parsed = doc.load_string(text->c_str());
    EXPECT_TRUE(parsed) << id << ": " << parsed.description();
    // If parsing failed, this may be an empty node. pugixml then gives empty text and 0 for its
    // attributes, so the checks below fail without crashing.
    auto map = doc.child("map");
    EXPECT_STREQ(map.attribute("orientation").value(), "orthogonal") << id;
    EXPECT_EQ(map.attribute("width").as_int(), kCols) << id;
    EXPECT_EQ(map.attribute("height").as_int(), kRows) << id;
    EXPECT_EQ(map.attribute("tilewidth").as_int(), kTile) << id;
    EXPECT_EQ(map.attribute("tileheight").as_int(), kTile) << id;

    std::vector<pugi::xml_node> tilesets;
    for (auto ts : map.children("tileset")) tilesets.push_back(ts);
    EXPECT_EQ(tilesets.size(), 1u) << id;
    // Guards the index. When there are several tilesets the count has already been reported, and
    // the first is still checked.
    if (!tilesets.empty()) {
        auto ts = tilesets[0];
        EXPECT_STREQ(ts.attribute("name").value(), "altset") << id;
        EXPECT_EQ(ts.attribute("firstgid").as_int(), 1) << id;
        EXPECT_FALSE(ts.attribute("source")) << id << ": the tileset must be inline";
        EXPECT_EQ(ts.attribute("tilewidth").as_int(), kTile) << id;
        EXPECT_EQ(ts.attribute("tileheight").as_int(), kTile) << id;
        auto        image = ts.child("image");
        std::string source = image.attribute("source").value();
        // The length test protects the subtraction and also demands at least one character before
        // the extension.
        EXPECT_TRUE(source.size() > 4 && source.substr(source.size() - 4) == ".png") << id << ": " << source;
        // 16 columns by 3 rows of tiles.
        EXPECT_EQ(image.attribute("width").as_int(), 256) << id;
        EXPECT_EQ(image.attribute("height").as_int(), 48) << id;
        // Collects tile ids counted from 0 within the tileset, so the expected 16 is the tile that
        // appears as 17 in the cell data.
        std::set<int> oneway;
        for (auto tile : ts.children("tile"))
            for (auto prop : tile.child("properties").children("property"))
                if (std::string(prop.attribute("name").value()) == "oneway")
                    oneway.insert(tile.attribute("id").as_int());
        EXPECT_EQ(oneway, std::set<int>{16}) << id;
    }

    std::vector<pugi::xml_node> layers;
    for (auto l : map.children("layer")) layers.push_back(l);
    EXPECT_EQ(layers.size(), 1u) << id;
    if (!layers.empty()) {
        auto layer = layers[0];
        EXPECT_STREQ(layer.attribute("name").value(), "Main") << id;
        EXPECT_EQ(layer.attribute("width").as_int(), kCols) << id;
        EXPECT_EQ(layer.attribute("height").as_int(), kRows) << id;
        std::string tilesetProp;
        // The property stays empty when it is not found, and then fails the comparison.
        for (auto prop : layer.child("properties").children("property"))
            if (std::string(prop.attribute("name").value()) == "tileset") tilesetProp = prop.attribute("value").value();
        EXPECT_EQ(tilesetProp, "altset") << id;
        auto data = layer.child("data");
        EXPECT_STREQ(data.attribute("encoding").value(), "base64") << id;
        // The decoded bytes are read directly as cell values, which works only while the data is
        // not compressed.
        EXPECT_FALSE(data.attribute("compression")) << id;
        std::string encoded = data.text().get();
        // The decoder used here skips every character outside its alphabet, tabs included, so it
        // would not notice one by itself.
        EXPECT_EQ(encoded.find('\t'), std::string::npos) << id << ": the reader does not skip tabs";
        auto bytes = assettest::decodeBase64(encoded);
        // 26 * 15 cells of 4 bytes make 1560 bytes.
        EXPECT_EQ(bytes.size(), size_t(kCols * kRows * 4)) << id;
        // Steps through whole cells only; an incomplete group at the end is left out and shows up
        // in the size check.
        for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
            // Least significant byte first: 11 00 00 00 in hex is 17.
            int v = bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24);
            EXPECT_TRUE(v == 0 || v == 16 || v == 17) << id << ": cell " << i / 4 << " holds " << v;
            level.cells.push_back(v);
        }
    }
    // With a wrong cell count the grid is replaced by solid wall, so that later lookups stay
    // within the vector. The placement check then reports objects inside walls as a consequence of
    // the size error.
    if (level.cells.size() != size_t(kCols * kRows)) level.cells.assign(kCols * kRows, 16);

    // Both layers have to appear exactly once, even though one of them holds nothing.
    int entities = 0, enemies = 0;
    for (auto group : map.children("objectgroup")) {
        std::string name = group.attribute("name").value();
        if (name == "Enemies") {
            ++enemies;
            EXPECT_FALSE(group.child("object")) << id << ": the Enemies layer stays empty";
        } else if (name == "Entities") {
            ++entities;
            for (auto o : group.children("object")) {
                // Missing attributes become empty text or 0. A wrong type or size is then reported
                // by the placement check, not here.
                LevelObject obj{o.attribute("type").value(),   o.attribute("name").value(),
                                o.attribute("x").as_int(),     o.attribute("y").as_int(),
                                o.attribute("width").as_int(), o.attribute("height").as_int()};
                // A gid would make this a tile object, which TMX anchors at the bottom left and
                // not at the top left.
                EXPECT_FALSE(o.attribute("gid")) << id;
                EXPECT_FALSE(o.child("properties")) << id;
                level.objects.push_back(obj);
            }
        } else {
            ADD_FAILURE() << id << ": unexpected object layer " << name;
        }
    }
    EXPECT_EQ(entities, 1) << id;
    EXPECT_EQ(enemies, 1) << id;
    return level;
}

// The rules of placement every level keeps, reported per object.
void checkPlacement(const std::string& id, const Level& lv) {
    // Points into the level's own list, which is not changed while this runs. With several starts
    // the last one is kept, and the count below reports the error.
    const LevelObject*             start = nullptr;
    int                            starts = 0, robots = 0, boxes = 0;
    // Marks the cells already covered, so each object is compared with all those before it in one
    // pass.
    std::vector<std::vector<bool>> taken(kRows, std::vector<bool>(kCols, false));
    for (const auto& o : lv.objects) {
        const std::string& t = o.type;
        std::string        where = id + ": " + t + " at (" + std::to_string(o.x) + ", " + std::to_string(o.y) + ")";
        // Accepted in the empty level alone, and exempt there from the grid rules below.
        if (t == "movingplatform" || t == "path") {
            EXPECT_EQ(id, "assets/data/levels/empty.tmx") << where;
            continue;
        }
        // Bounds surround a box and would count as overlapping it, so they are checked separately
        // at the end.
        if (t == "bounds") continue;
        EXPECT_EQ(o.x % kTile, 0) << where;
        EXPECT_EQ(o.y % kTile, 0) << where;
        if (t == "player_start") {
            ++starts;
            start = &o;
        }
        if (isRobot(t)) ++robots;
        if (t == "player_start" || isRobot(t)) {
            EXPECT_EQ(o.width, 16) << where;
            EXPECT_EQ(o.height, 16) << where;
        } else if (t == "spikes") {
            EXPECT_TRUE(o.width == 32 || o.width == 48 || o.width == 64 || o.width == 96) << where;
            EXPECT_EQ(o.height, 16) << where;
        } else if (t == "bigbox") {
            ++boxes;
            EXPECT_EQ(o.width, 32) << where;
            EXPECT_EQ(o.height, 32) << where;
        } else {
            ADD_FAILURE() << where << ": unknown type";
            // Without a known type there is no size to rely on, so the cell checks are left out.
            continue;
        }
        // First and last cell, both included. An object at x = 48 with width 32 covers columns 3
        // to (80 / 16) - 1 = 4.
        int c0 = o.x / kTile, r0 = o.y / kTile, c1 = (o.x + o.width) / kTile - 1, r1 = (o.y + o.height) / kTile - 1;
        EXPECT_TRUE(c0 >= 0 && c1 < kCols && r0 >= 0 && r1 < kRows) << where << ": outside the map";
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                EXPECT_FALSE(lv.wall(c, r)) << where << ": inside a wall";
                // An object partly outside was reported above; the marker grid still needs this
                // guard, as it has no range check of its own.
                if (r >= 0 && r < kRows && c >= 0 && c < kCols) {
                    EXPECT_FALSE(taken[r][c]) << where << ": overlaps another object";
                    taken[r][c] = true;
                }
            }
        // Every cell of the bottom edge needs support. On the last row the cell below is outside
        // the map and reads as open, so an object there fails.
        if (t != "flyer") {
            for (int c = c0; c <= c1; ++c) EXPECT_TRUE(lv.floor(c, r1 + 1)) << where << ": not standing on a floor";
        }
        // Taller bodies: the player (22 px), heavies (18 x 22, raised 6 px) and jumpers (18 px).
        if (t == "player_start" || t == "heavy" || t == "jumper") {
            // These bodies reach into the cell above. A one-way cell is accepted there, and so is
            // the space above the top row.
            EXPECT_FALSE(lv.wall(c0, r0 - 1)) << where << ": no headroom";
        }
        if (t == "heavy") {
            // A heavy's object is 16 px wide but its body 18, so it reaches 2 px into the next
            // column, in its own row and in the one above.
            EXPECT_FALSE(lv.wall(c0 + 1, r0) || lv.wall(c0 + 1, r0 - 1)) << where << ": no room";
        }
    }
    EXPECT_EQ(starts, 1) << id;
    EXPECT_GE(robots, 2) << id;
    EXPECT_LE(robots, 12) << id;
    EXPECT_LE(boxes, 1) << id;

    // Nothing dangerous right next to the start.
    if (start) {
        int pc = start->x / kTile, pr = start->y / kTile;
        for (const auto& o : lv.objects) {
            // Bounds, paths and the start itself are no danger.
            if (!isRobot(o.type) && o.type != "spikes" && o.type != "bigbox") continue;
            int c0 = o.x / kTile, c1 = (o.x + o.width - 1) / kTile, r0 = o.y / kTile, r1 = (o.y + o.height - 1) / kTile;
            // The gap in cells, 0 when the ranges overlap. With the start in column 5 and spikes
            // in columns 8 to 9 it is max(0, 3, -4) = 3.
            int dc = std::max({0, c0 - pc, pc - c1}), dr = std::max({0, r0 - pr, pr - r1});
            // Robots must be at least 4 columns away, spikes and boxes 2, unless they are more
            // than 2 rows above or below.
            int reach = isRobot(o.type) ? 3 : 1;
            EXPECT_FALSE(dc <= reach && dr <= 2) << id << ": " << o.type << " too close to the player's start";
        }
    }

    // A box's slide range comes from the bounds object of the same name and must hold the box.
    for (const auto& o : lv.objects) {
        if (o.type != "bounds") continue;
        const LevelObject* box = nullptr;
        for (const auto& b : lv.objects)
            if (b.type == "bigbox" && b.name == o.name) box = &b;
        // The box is dereferenced below, so a missing partner ends the whole check for this level.
        ASSERT_NE(box, nullptr) << id << ": bounds without a box named " << o.name;
        EXPECT_FALSE(o.name.empty()) << id;
        // Only the horizontal range is compared, edges included.
        EXPECT_LE(o.x, box->x) << id;
        EXPECT_GE(o.x + o.width, box->x + box->width) << id;
    }
}

// Holds no state; it only carries the level id as the test parameter.
class LevelFileTest : public testing::TestWithParam<std::string> {};

TEST_P(LevelFileTest, FollowsTheLevelFormatAndPlacementRules) {
    Level lv = readLevel(GetParam());
    checkPlacement(GetParam(), lv);
}

// Names each case after its file, because test names must be unique and cannot contain slashes or
// dots: "assets/data/levels/old/oldlevel3.tmx" becomes "oldlevel3".
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelFileTest, testing::ValuesIn(levelIds()), [](const auto& info) {
    std::string n = info.param.substr(info.param.rfind('/') + 1);
    return n.substr(0, n.find('.'));
});

// The fifty levels of the game hold exactly the mix of objects the game was balanced for.
TEST(LevelSet, ObjectTotalsOverTheFiftyLevels) {
    // Counts by type without a list of known types, so an unexpected type adds an entry and breaks
    // the comparison with the expected map.
    std::map<std::string, int> totals;
    int                        unnamedBoxes = 0, boxesNamedBox = 0, boundedBoxes = 0;
    for (int i = 1; i <= 50; ++i) {
        Level lv = readLevel("assets/data/levels/level" + std::to_string(i) + ".tmx");
        for (const auto& o : lv.objects) {
            ++totals[o.type];
            if (o.type != "bigbox") continue;
            bool partner = false;
            for (const auto& b : lv.objects) partner |= b.type == "bounds" && b.name == o.name;
            // The partner is tested before the name, so a box called "box" that has bounds counts
            // as bounded. Each box lands in one group at most: 5 + 3 + 2 = 10, the total expected
            // above.
            if (partner)
                ++boundedBoxes;
            else if (o.name.empty())
                ++unnamedBoxes;
            else if (o.name == "box")
                ++boxesNamedBox;
        }
    }
    std::map<std::string, int> expected = {{"enemy", 191}, {"heavy", 61},  {"player_start", 50}, {"spikes", 31},
                                           {"flyer", 31},  {"jumper", 14}, {"bigbox", 10},       {"bounds", 5}};
    EXPECT_EQ(totals, expected);
    EXPECT_EQ(boundedBoxes, 5);
    EXPECT_EQ(unnamedBoxes, 3);
    EXPECT_EQ(boxesNamedBox, 2);
}

// Level 31 is built of walls only (the builder must cope with a level without one-way cells).
TEST(LevelSet, LevelThirtyOneHasNoOneWayPlatform) {
    Level lv = readLevel("assets/data/levels/level31.tmx");
    for (int v : lv.cells) EXPECT_NE(v, 17);
}

// The screen wraps: an opening in the outer wall must meet an opening on the opposite side, or whatever
// passes through it would wrap into solid wall.
TEST(LevelSet, OuterOpeningsFaceEachOther) {
    for (const auto& id : levelIds()) {
        Level lv = readLevel(id);
        // Compares walls only, so a one-way cell counts as an opening just like an empty one. The
        // first line pairs the top row with the bottom row, the second the left column with the
        // right.
        for (int c = 0; c < kCols; ++c) EXPECT_EQ(lv.wall(c, 0), lv.wall(c, kRows - 1)) << id << ": column " << c;
        for (int r = 0; r < kRows; ++r) EXPECT_EQ(lv.wall(0, r), lv.wall(kCols - 1, r)) << id << ": row " << r;
    }
}

}  // namespace
