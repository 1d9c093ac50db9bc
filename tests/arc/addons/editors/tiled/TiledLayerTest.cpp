/*
 * Pins what layers take from their elements: defaults for absent attributes, the visibility rule,
 * text properties and an image layer's path and position. Maps are built from inline text, loaded,
 * and their layers fetched by name. One test skips the loader and fills a tile property set
 * directly, to show that it starts empty and gathers frames by appending.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledImageLayer.h"
#include "arc/addons/editors/tiled/TiledLayer.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"

using namespace arc;
using namespace tiledtest;

TEST(TiledLayerTest, CommonAttributesHaveDefaults) {
    // The first layer has nothing but a name, so every value read from it is a default; the second
    // sets the same attributes, with an offsety that is no number.
    auto map = loadMap(mapText(R"(<objectgroup name="Main"/>
        <objectgroup name="Set" visible="0" opacity="0.5" offsetx="-3.5" offsety="x"/>)"));
    auto plain = map->getLayer("Main");
    EXPECT_EQ(plain->opacity, 1.0);
    EXPECT_TRUE(plain->visible);
    EXPECT_EQ(plain->offsetX, 0);
    EXPECT_EQ(plain->offsetY, 0);
    EXPECT_TRUE(plain->properties->keys.empty());
    auto set = map->getLayer("Set");
    EXPECT_FALSE(set->visible);
    EXPECT_EQ(set->opacity, 0.5);
    EXPECT_EQ(set->offsetX, -3.5);
    // A decimal attribute that can't be read becomes NaN, not the default 0. NaN is unequal to
    // itself, so the check needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(set->offsetY));
}

TEST(TiledLayerTest, OnlyZeroHidesALayer) {
    // Visibility compares text, not a number or a boolean: "00" equals zero in value and "false"
    // reads like a no, yet both leave the layer shown.
    for (const char* text : {"1", "false", "", "00"}) {
        auto map = loadMap(mapText(std::string(R"(<objectgroup name="L" visible=")") + text + R"("/>)"));
        EXPECT_TRUE(map->getLayer("L")->visible) << text;
    }
}

TEST(TiledLayerTest, PropertiesAreTextAndLaterOnesWin) {
    // The name n appears in two separate properties blocks, so the blocks must be merged and the
    // later value 2 must replace 1. The bool type on overlay changes nothing: its value stays the
    // text "true".
    auto map = loadMap(mapText(R"(<objectgroup name="L"><properties><property name="tileset" value="altset"/>
        <property name="overlay" type="bool" value="true"/><property name="n" value="1"/></properties>
        <properties><property name="n" value="2"/></properties></objectgroup>)"));
    auto properties = map->getLayer("L")->properties;
    EXPECT_EQ(properties->get("tileset"), "altset");
    EXPECT_EQ(properties->resolve("overlay"), "true");
    EXPECT_TRUE(properties->contains("overlay"));
    EXPECT_FALSE(properties->contains("nocollide"));
    EXPECT_FALSE(properties->get("nocollide"));
    EXPECT_EQ(properties->get("n"), "2");
}

TEST(TiledLayerTest, TilePropertySetCollectsFrames) {
    auto set = lang::make<TiledTilePropertySet>(16);
    EXPECT_EQ(set->tileID, 16);
    EXPECT_TRUE(set->keys.empty());
    set->addAnimationFrame(3, 100);
    ASSERT_EQ(set->animationFrames.size(), 1u);
    EXPECT_EQ(set->animationFrames[0].tileID, 3);
    EXPECT_EQ(set->animationFrames[0].duration, 100);
}

TEST(TiledLayerTest, ImageLayerKeepsItsPathAsWritten) {
    // Positions on an image layer are whole numbers, so x="7.9" is cut to 7, and an absent x or y
    // is 0.
    auto map = loadMap(mapText(R"(<imagelayer name="Back" x="7.9"><image source="../bg/sky.png"/></imagelayer>
        <imagelayer name="Plain"><image source="a.png"/></imagelayer>)"));
    auto back = std::dynamic_pointer_cast<TiledImageLayer>(map->getLayer("Back"));
    EXPECT_EQ(back->type, TiledLayerType::IMAGE);
    EXPECT_EQ(back->imagePath, "../bg/sky.png");
    EXPECT_EQ(back->x, 7);
    EXPECT_EQ(back->y, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<TiledImageLayer>(map->getLayer("Plain"))->x, 0);
    // A missing image element and an image without a source fail separately, each message naming
    // the element that lacks something.
    EXPECT_EQ(failureOf([] { loadMap(mapText(R"(<imagelayer name="B"/>)")); }), "imagelayer is missing element image");
    EXPECT_EQ(failureOf([] { loadMap(mapText(R"(<imagelayer name="B"><image/></imagelayer>)")); }),
              "image is missing attribute source");
}
