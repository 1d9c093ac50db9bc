// Reading one level from its embedded file: the level document with its tile ids decoded, against parsing the same
// text as XML alone, measured in the same run. The goal is well under 2 ms per level in a release build.
#include <benchmark/benchmark.h>

#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledXml.h"
#include "dais/utils/Assets.h"

namespace {

const std::string kLevel = "assets/data/levels/level1.tmx";

/// Baseline: the document's text fetched and parsed, nothing read from it.
void BM_ParseLevelXml(benchmark::State& state) {
    for (auto _ : state) {
        auto text = dais::Assets::getText(kLevel);
        benchmark::DoNotOptimize(arc::TiledXml::parse(*text));
    }
}
BENCHMARK(BM_ParseLevelXml)->Unit(benchmark::kMicrosecond);

/// The whole level document read and its tile layer decoded.
void BM_ReadLevel(benchmark::State& state) {
    for (auto _ : state) {
        auto map = arc::make<arc::TiledMap>(kLevel);
        auto main = std::dynamic_pointer_cast<arc::TiledTileLayer>(map->getLayer("Main"));
        benchmark::DoNotOptimize(main->get_tileArray().data());
    }
}
BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
