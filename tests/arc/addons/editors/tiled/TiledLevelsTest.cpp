/*
 * Reads every level file of the game without any engine set-up, so a failure here lies in the map
 * data or its reader rather than in drawing. Each level must hold one tileset of 48 tiles, a full
 * "Main" grid whose ids belong to that tileset, and an "Entities" layer with exactly one player
 * start.
 */
#include <gtest/gtest.h>

#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/addons/editors/tiled/TiledObject.h"
#include "arc/addons/editors/tiled/TiledObjectLayer.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"

using namespace arc;

TEST(TiledLevelsTest, EveryLevelFileReads) {
    auto ids = tiledtest::levelIds();
    // Fails if the list is short, as the loop alone would pass on no levels at all.
    EXPECT_EQ(ids.size(), 57u);
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        auto map = make<TiledMap>(id);
        ASSERT_EQ(map->tilesetArray.size(), 1u);
        auto tileset = map->tilesetArray[0];
        EXPECT_EQ(tileset->numTiles, 48);
        auto main = std::dynamic_pointer_cast<TiledTileLayer>(map->getLayer("Main"));
        ASSERT_TRUE(main);
        EXPECT_EQ(main->properties->get("tileset"), "altset");
        const auto& cells = main->get_tileArray();
        ASSERT_EQ(cells.size(), size_t(map->width * map->height));
        // Only 0, the empty cell, may lack an owner.
        for (int32_t cell : cells) EXPECT_TRUE(cell == 0 || map->getGidOwner(cell) == tileset) << cell;
        auto entities = std::dynamic_pointer_cast<TiledObjectLayer>(map->getLayer("Entities"));
        ASSERT_TRUE(entities);
        int starts = 0;
        for (const auto& object : entities->objects) starts += object->type == "player_start";
        EXPECT_EQ(starts, 1);
    }
}
