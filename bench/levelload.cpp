// Loading one level from its embedded file: the level document read, its tile ids decoded and the collidable tile
// map built from them with the one-way tiles marked, against parsing the same text as XML alone, measured in the
// same run. The goal is well under 2 ms per level in a release build.
#include <benchmark/benchmark.h>

#include "arc/ArcG.h"
#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/addons/editors/tiled/TiledXml.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/tile/ArcTilemap.h"
#include "dais/utils/Assets.h"

namespace {

const std::string kLevel = "assets/data/levels/level10.tmx";

/// Baseline: the document's text fetched and parsed, nothing read from it.
void BM_ParseLevelXml(benchmark::State& state) {
    for (auto _ : state) {
        auto text = dais::Assets::getText(kLevel);
        benchmark::DoNotOptimize(arc::TiledXml::parse(*text));
    }
}
BENCHMARK(BM_ParseLevelXml)->Unit(benchmark::kMicrosecond);

/// The level document read and its tile layer decoded.
void BM_ReadLevel(benchmark::State& state) {
    for (auto _ : state) {
        auto level = lang::make<arc::TiledMap>(kLevel);
        auto main = std::dynamic_pointer_cast<arc::TiledTileLayer>(level->getLayer("Main"));
        benchmark::DoNotOptimize(main->get_tileArray().data());
    }
}
BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMicrosecond);

/// The level read and its main layer built into a tile map with the one-way tiles colliding from above; the sheet
/// stays in the graphic cache between levels, as in the game.
void BM_LoadLevelIntoTilemap(benchmark::State& state) {
    arc::ArcG::bitmap = lang::make<arc::BitmapFrontEnd>();
    for (auto _ : state) {
        auto level = lang::make<arc::TiledMap>(kLevel);
        auto main = std::dynamic_pointer_cast<arc::TiledTileLayer>(level->getLayer("Main"));
        auto tileset = level->getTileSet(*main->properties->get("tileset"));
        auto tilemap = lang::make<arc::ArcTilemap>();
        tilemap->loadMapFromArray(main->get_tileArray(), level->width, level->height,
                                  "assets/images/tilesets/altset1.png", tileset->tileWidth, tileset->tileHeight,
                                  std::nullopt, tileset->firstGID, 1, 1);
        for (const auto& [id, properties] : tileset->tileProps) {
            if (properties->contains("oneway")) tilemap->setTileProperties(tileset->toGid(id), arc::ArcObject::UP);
        }
        state.PauseTiming();
        tilemap->destroy();
        state.ResumeTiming();
    }
    arc::ArcG::bitmap->reset();
    arc::ArcG::bitmap = nullptr;
}
BENCHMARK(BM_LoadLevelIntoTilemap)->Unit(benchmark::kMicrosecond);

}  // namespace
