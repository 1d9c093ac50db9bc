/*
 * Pins how objects in an object layer are read: plain fields, the layer's default type, tile ids
 * with flip flags, shapes with their points, and failures. A helper wraps object text in a map
 * that already has the game's tileset, loads it and hands back map and layer together, so a test
 * can index the objects and still compare them with the tileset. The point test also watches the
 * shared point pool, whose size must be the same before and after a load.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledObject.h"
#include "arc/addons/editors/tiled/TiledObjectLayer.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/math/ArcPoint.h"

using namespace arc;
using namespace tiledtest;

namespace {

/// The objects of the object layer "Things" in a map with the game's tileset (tile 16, gid 17, has properties).
struct Objects {
    // Held beside the layer so that the map outlives the calls that made it; tests look up its
    // tileset to compare shared properties.
    std::shared_ptr<TiledMap>         map;
    std::shared_ptr<TiledObjectLayer> layer;

    // Uses at, so a test that expects more objects than were read gets an exception instead of a
    // bad access.
    std::shared_ptr<TiledObject> operator[](size_t i) const { return layer->objects.at(i); }
};

Objects objectsOf(const std::string& objects, const std::string& layerExtra = "") {
    Objects made;
    // The tileset stands before the object group, and layerExtra is pasted into the group's start
    // tag, so it must be complete attribute text.
    made.map =
        loadMap(mapText(kTileset + R"(<objectgroup name="Things" )" + layerExtra + ">" + objects + "</objectgroup>"));
    made.layer = std::dynamic_pointer_cast<TiledObjectLayer>(made.map->getLayer("Things"));
    return made;
}

}  // namespace

TEST(TiledObjectTest, PlainObjectHasDefaults) {
    auto objects = objectsOf(R"(<object x="16" y="32"/>)");
    auto object = objects[0];
    EXPECT_EQ(object->x, 16);
    EXPECT_EQ(object->y, 32);
    EXPECT_EQ(object->name, "");
    EXPECT_EQ(object->type, "");
    EXPECT_EQ(object->width, 0);
    EXPECT_EQ(object->height, 0);
    EXPECT_EQ(object->angle, 0);
    // -1 stands for no tile, as distinct from any id that a gid attribute can give once the flags
    // are cleared.
    EXPECT_EQ(object->gid, -1);
    EXPECT_EQ(object->objectType, TiledObject::RECTANGLE);
    EXPECT_FALSE(object->flippedHorizontally);
    EXPECT_FALSE(object->flippedVertically);
    EXPECT_FALSE(object->points);
    EXPECT_FALSE(object->shared);
    EXPECT_TRUE(object->properties->keys.empty());
    EXPECT_EQ(object->layer, objects.layer.get());
    EXPECT_EQ(std::string(object->xmlData.name()), "object");
}

TEST(TiledObjectTest, FieldsAndTheLayerDefaultType) {
    // The default type fills in only for an absent type attribute: the first object becomes
    // "enemy", while the second, with an empty type, stays empty. The note element is no object
    // and is passed over, which leaves three.
    auto objects = objectsOf(R"(<properties><property name="defaultType" value="enemy"/></properties>
        <object name="r" x="12.5" y="-3" width="abc" height="8" rotation="45.5"/><object type="" x="0" y="0"/>
        <object type="box" x="0" y="0"><properties><property name="speed" value="3"/></properties></object>
        <note/>)",
                             R"(color="#ff0000")");
    ASSERT_EQ(objects.layer->objects.size(), 3u);
    EXPECT_EQ(objects.layer->type, TiledLayerType::OBJECT);
    EXPECT_EQ(uint32_t(int(objects.layer->color)), 0xFFFF0000u);
    EXPECT_EQ(objects[0]->name, "r");
    EXPECT_EQ(objects[0]->type, "enemy");
    EXPECT_EQ(objects[0]->x, 12);
    EXPECT_EQ(objects[0]->y, -3);
    EXPECT_EQ(objects[0]->width, 0);
    EXPECT_EQ(objects[0]->height, 8);
    EXPECT_EQ(objects[0]->angle, 45.5);
    EXPECT_EQ(objects[1]->type, "");
    EXPECT_EQ(objects[2]->type, "box");
    EXPECT_EQ(objects[2]->properties->get("speed"), "3");
    // The parent of an object's element is its layer's element, so this reads the same three
    // objects again. They are appended, not replaced, which makes six.
    objects.layer->loadObjects(objects.layer->objects[0]->xmlData.parent());
    EXPECT_EQ(objects.layer->objects.size(), 6u);
}

TEST(TiledObjectTest, LayerColourIsZeroWhenAbsentOrNotAColour) {
    EXPECT_EQ(int(objectsOf("", R"(color="nothing")").layer->color), 0);
    EXPECT_EQ(int(objectsOf("").layer->color), 0);
}

TEST(TiledObjectTest, TileGidsCarryFlipsAndSharedProperties) {
    struct Case {
        const char* gid;
        int32_t     plain;
        bool        horizontal, vertical;
    };
    // The number is read first and its top three bits are then cleared: -5 is FFFFFFFB in 32 bits,
    // which leaves 1FFFFFFB. Blanks around the number are accepted. Id 13 lies in the tileset but
    // has no properties of its own, so it has nothing to share.
    const Case cases[] = {
        {"17", 17, false, false},         {"2147483665", 17, true, false},  // 17 | bit 31
        {"1073741841", 17, false, true},                                    // 17 | bit 30
        {"536870929", 17, false, false},   // 17 | bit 29: cleared like a tile layer's diagonal flag
        {" 3758096401 ", 17, true, true},  // all three flags
        {"-5", 0x1FFFFFFB, false, true},  {"13", 13, false, false},
    };
    for (const auto& c : cases) {
        auto objects = objectsOf(std::string(R"(<object x="0" y="0" gid=")") + c.gid + R"("/>)");
        auto object = objects[0];
        EXPECT_EQ(object->gid, c.plain) << c.gid;
        EXPECT_EQ(object->flippedHorizontally, c.horizontal) << c.gid;
        EXPECT_EQ(object->flippedVertically, c.vertical) << c.gid;
        EXPECT_EQ(object->objectType, TiledObject::TILE) << c.gid;
        if (c.plain == 17) {
            // Compares pointers, so the object must refer to the tileset's own property set and
            // not to a copy. The lookup needs the id without flags.
            EXPECT_EQ(object->shared, objects.map->getTileSet("altset")->getPropertiesByGid(17)) << c.gid;
        } else {
            EXPECT_FALSE(object->shared) << c.gid;
        }
    }
    // An empty gid counts as absent, whereas other text that is no whole number fails the load.
    EXPECT_EQ(objectsOf(R"(<object x="0" y="0" gid=""/>)")[0]->gid, -1);
}

TEST(TiledObjectTest, ShapesAndPoints) {
    // A shape takes precedence over the tile type, yet the gid and shared properties remain. An
    // ellipse goes before a polygon, and a polygon before a polyline; only the winning shape's
    // points are read.
    auto objects = objectsOf(R"(
        <object x="0" y="0" gid="17"><polygon points="0,0 16,0 16,16"/></object>
        <object x="0" y="0"><polyline points="1,2  3,4 5"/></object>
        <object x="0" y="0"><polygon points="1,1"/><polyline points="2,2 3,3"/></object>
        <object x="0" y="0"><ellipse/><polygon points="1,1"/></object>)");
    auto polygon = objects[0];
    EXPECT_EQ(polygon->objectType, TiledObject::POLYGON);
    EXPECT_EQ(polygon->gid, 17);
    EXPECT_TRUE(polygon->shared);
    ASSERT_TRUE(polygon->points);
    ASSERT_EQ(polygon->points->size(), 3u);
    EXPECT_EQ((*polygon->points)[1]->get_x(), 16);
    EXPECT_EQ((*polygon->points)[2]->get_y(), 16);
    auto line = objects[1];
    EXPECT_EQ(line->objectType, TiledObject::POLYLINE);
    // The text "1,2  3,4 5" splits at each single space into four pieces: the empty one between
    // the two spaces gives a point with NaN for both values, and "5" has an x but no y.
    ASSERT_EQ(line->points->size(), 4u);
    EXPECT_TRUE(std::isnan((*line->points)[1]->get_x()));
    EXPECT_TRUE(std::isnan((*line->points)[1]->get_y()));
    EXPECT_EQ((*line->points)[3]->get_x(), 5);
    EXPECT_TRUE(std::isnan((*line->points)[3]->get_y()));
    EXPECT_EQ(objects[2]->objectType, TiledObject::POLYGON);
    EXPECT_EQ(objects[2]->points->size(), 1u);
    EXPECT_EQ(objects[3]->objectType, TiledObject::ELLIPSE);
    EXPECT_FALSE(objects[3]->points);
}

// The point pool keeps every point it makes for good, so points a map took from it and never gave back would make
// every load of a map with shapes grow the program. An object's points live and die with the object instead.
TEST(TiledObjectTest, PointsLeaveThePointPoolAsItWas) {
    std::vector<ArcPoint*> spare;
    // All eight are taken before any is returned, which makes them distinct and leaves the pool
    // with spares. Drawing from an empty pool would not show in its length.
    for (int i = 0; i < 8; ++i) spare.push_back(ArcPoint::get());
    for (ArcPoint* point : spare) point->put();
    const int before = ArcPoint::get_pool().get_length();

    auto objects = objectsOf(R"(<object x="0" y="0"><polyline points="0,0 16,0 16,-48 0,-48"/></object>)");
    auto line = objects[0];
    EXPECT_EQ(ArcPoint::get_pool().get_length(), before);
    // Re-reading the points keeps the earlier ones readable: a caller may still hold them.
    ArcPoint* first = line->points->front();
    line->getPoints(line->xmlData.child("polyline"));
    EXPECT_EQ(first->get_x(), 0);
    EXPECT_EQ(line->points->at(2)->get_y(), -48);
    // Giving a point back, as a caller done with a pooled point would, neither stores it nor changes it.
    line->points->at(1)->put();
    EXPECT_EQ(ArcPoint::get_pool().get_length(), before);
    EXPECT_EQ(line->points->at(1)->get_x(), 16);
}

TEST(TiledObjectTest, ObjectFailures) {
    // A gid is stricter than x or y: "1.5" is refused here, while a position of 12.5 is cut to 12.
    // The twenty nines exceed even 64 bits, and the sign decides between Overflow and Underflow.
    // Text inside a property element does not stand in for its value attribute.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<object y="0"/>)", "object is missing attribute x"},
        {R"(<object x="0"/>)", "object is missing attribute y"},
        {R"(<object x="0" y="0"><polygon/></object>)", "polygon is missing attribute points"},
        {R"(<object x="0" y="0"><polyline/></object>)", "polyline is missing attribute points"},
        {R"(<object x="0" y="0" gid="1.5"/>)", "NumberFormatError"},
        {R"(<object x="0" y="0" gid="99999999999999999999"/>)", "NumberFormatError: Overflow"},
        {R"(<object x="0" y="0" gid="-99999999999999999999"/>)", "NumberFormatError: Underflow"},
        {R"(<object x="0" y="0"><properties><property value="1"/></properties></object>)",
         "property is missing attribute name"},
        {R"(<object x="0" y="0"><properties><property name="a">text</property></properties></object>)",
         "property is missing attribute value"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(failureOf([&] { objectsOf(text); }), message) << text;
}
