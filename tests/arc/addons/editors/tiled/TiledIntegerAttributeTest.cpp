/*
 * Loads small maps written in the test itself to pin how integer attributes are read across the
 * map, layer, object, tileset, image, tile and frame elements. One test feeds values just or far
 * outside 32 bits and compares the whole failure text, which names both the element and the
 * attribute. The other loads a single map whose values sit on the edges of the range or carry
 * trailing text, then follows them into the layer, the objects and the animation frame.
 */
#include <gtest/gtest.h>

#include <climits>

#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledObject.h"
#include "arc/addons/editors/tiled/TiledObjectLayer.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"

using namespace arc;
using namespace tiledtest;

TEST(TiledIntegerAttributeTest, ANumberPastThirtyTwoBitsIsRefusedNamingTheAttribute) {
    // Bounds are tried from both sides: 2147483648 is one above the largest signed value and
    // -2147483649 one below the smallest. Hexadecimal has a wider limit, since 0x100000000 needs
    // 33 bits and is refused while 0xFFFFFFFF is accepted in the next test. In the object case the
    // failure must name height, so the width "1e99" before it has to pass as a number that fits.
    const std::pair<std::string, const char*> cases[] = {
        {R"(<map width="2147483648" height="2" tilewidth="16" tileheight="16"/>)",
         "map attribute width does not fit in 32 bits"},
        {R"(<map width="4" height="99999999999999" tilewidth="16" tileheight="16"/>)",
         "map attribute height does not fit in 32 bits"},
        {R"(<map width="4" height="2" tilewidth="-2147483649" tileheight="16"/>)",
         "map attribute tilewidth does not fit in 32 bits"},
        {R"(<map width="4" height="2" tilewidth="16" tileheight="0x100000000"/>)",
         "map attribute tileheight does not fit in 32 bits"},
        {mapText(R"(<layer name="Main" width="4" height="4294967298"><data/></layer>)"),
         "layer attribute height does not fit in 32 bits"},
        {mapText(R"(<layer name="Main" x="-99999999999" width="4" height="2"><data/></layer>)"),
         "layer attribute x does not fit in 32 bits"},
        {mapText(R"(<objectgroup name="O"><object x="0" y="2147483648"/></objectgroup>)"),
         "object attribute y does not fit in 32 bits"},
        {mapText(R"(<objectgroup name="O"><object x="0" y="0" width="1e99" height=")" + std::string(40, '9') +
                 R"("/></objectgroup>)"),
         "object attribute height does not fit in 32 bits"},
        {mapText(R"(<imagelayer name="I" x="3000000000"><image source="a.png"/></imagelayer>)"),
         "imagelayer attribute x does not fit in 32 bits"},
        {mapText(R"(<tileset firstgid="0x1FFFFFFFF" name="t" tilewidth="16" tileheight="16"><image source="t.png"
           width="64" height="16"/></tileset>)"),
         "tileset attribute firstgid does not fit in 32 bits"},
        {mapText(R"(<tileset name="t" tilewidth="16" tileheight="16"><image source="t.png" width="64"
           height="2147483648"/></tileset>)"),
         "image attribute height does not fit in 32 bits"},
        {mapText(R"(<tileset name="t" tilewidth="16" tileheight="16"><image source="t.png" width="64"
           height="16"/><tile id="4294967296"/></tileset>)"),
         "tile attribute id does not fit in 32 bits"},
        {mapText(R"(<tileset name="t" tilewidth="16" tileheight="16"><image source="t.png" width="64"
           height="16"/><tile id="3"><animation><frame tileid="-2147483649" duration="100"/></animation></tile>
           </tileset>)"),
         "frame attribute tileid does not fit in 32 bits"},
    };
    // The text is streamed on a mismatch because several cases share an element and differ only in
    // the attribute at fault.
    for (const auto& [text, message] : cases) EXPECT_EQ(failureOf([&] { loadMap(text); }), message) << text;
}

// Guards the accepted side of the range, so that a stricter check can't start refusing the two
// extremes, signs, fractions or units.
TEST(TiledIntegerAttributeTest, ANumberThatFitsIsReadAsBefore) {
    auto map = loadMap(mapText(R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16"><image source="t.png"
      width="64" height="16"/><tile id="3"><animation><frame tileid="-2147483648" duration="100"/></animation></tile>
      </tileset><layer name="Main" x="-7" y="0xFFFFFFFF" width="4" height="2"><data/></layer>
      <objectgroup name="O"><object x="-2147483648" y="2147483647" width="-16px" height="12.5"/></objectgroup>)"));
    auto layer = std::dynamic_pointer_cast<TiledTileLayer>(map->getLayer("Main"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->x, -7);
    // All 32 bits set, taken as a signed value, is -1; a plain signed range check would wrongly
    // refuse 0xFFFFFFFF as 4294967295.
    EXPECT_EQ(layer->y, -1) << "hexadecimal is written unsigned";
    auto objects = std::dynamic_pointer_cast<TiledObjectLayer>(map->getLayer("O"));
    ASSERT_TRUE(objects);
    const auto& object = *objects->objects.at(0);
    EXPECT_EQ(object.x, INT_MIN);
    EXPECT_EQ(object.y, INT_MAX);
    // Reading stops at the first character that can't belong to the number, so "-16px" gives -16
    // and, below, "12.5" gives 12 without rounding.
    EXPECT_EQ(object.width, -16);
    EXPECT_EQ(object.height, 12);
    // tileProps is keyed by the tile's id within its tileset, here 3, not by the map-wide id that
    // firstgid offsets.
    const auto& frames = map->getTileSet("t")->tileProps.at(3)->animationFrames;
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].tileID, INT_MIN);
}
