// The tile-map half of ArcOgmoLoader, kept apart so that the reader's fuzz target builds without the tile map.
#include "arc/addons/editors/ogmo/ArcOgmoLoader.h"

#include "arc/addons/editors/tiled/TiledXml.h"
#include "arc/tile/ArcTilemap.h"

namespace arc {

std::shared_ptr<ArcTilemap> ArcOgmoLoader::loadTilemap(const ArcTilemapGraphic& tileGraphic, int tileWidth,
                                                       int tileHeight, const std::string& tileLayer) const {
    auto map = lang::make<ArcTilemap>();
    map->loadMapFromCSV(TiledXml::innerText(layer(tileLayer)), tileGraphic, tileWidth, tileHeight);
    return map;
}

}  // namespace arc
