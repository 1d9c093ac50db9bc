// libFuzzer target for the level reader: the input up to its first NUL byte is a level document, the rest is the
// tileset file "ext.tsx" it may refer to. Any input either fails with lang::Error or reads into a map whose tile
// layers decode to exactly width x height ids, each of them owned by a tileset or 0. Either way the point pool has
// every point back once the map is gone: the pool keeps what it makes for the whole run, so a point kept by a
// dropped map would be lost for good.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/addons/editors/tiled/TiledTile.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/addons/editors/tiled/TiledXml.h"
#include "arc/math/ArcPoint.h"
#include "dais/utils/Assets.h"
#include "lang/Error.h"

namespace {
std::string tilesetFile;
}

// The reader's only asset: the tileset file of the current input. The fuzz build links no asset library.
namespace dais {
bool Assets::exists(const std::string& id, std::optional<AssetType>) {
    return id == "ext.tsx";
}
std::optional<std::string> Assets::getText(const std::string& id) {
    return id == "ext.tsx" ? std::optional<std::string>(tilesetFile) : std::nullopt;
}
}  // namespace dais

namespace {

void checkTileLayer(const arc::TiledMap& map, arc::TiledTileLayer& layer) {
    const std::vector<int32_t>* ids = nullptr;
    try {
        ids = &layer.get_tileArray();
    } catch (const lang::Error&) {
        if (!layer.tiles.empty()) std::abort();  // a failed decode keeps nothing
        return;
    }
    if (int64_t(ids->size()) != int64_t(layer.width) * layer.height) std::abort();
    // Either encoding resolves every cell.
    if (layer.tiles.size() != ids->size()) std::abort();
    for (size_t i = 0; i < ids->size(); ++i) {
        int32_t     id = (*ids)[i];
        const auto& tile = layer.tiles[i];
        if (tile ? (tile->tilesetID != id || !map.getGidOwner(id)) : id != 0) std::abort();
    }
    if (&layer.get_tileArray() != ids) std::abort();
}

void read(const std::string& input) {
    size_t split = input.find('\0');
    tilesetFile = split == std::string::npos ? std::string() : input.substr(split + 1);
    std::shared_ptr<arc::TiledMap> map;
    try {
        auto document = arc::TiledXml::parse(input.substr(0, split));
        map = lang::make<arc::TiledMap>(pugi::xml_node(*document), std::string());
        for (const auto& tileset : map->tilesetArray) {
            for (int32_t id : {0, tileset->numTiles - 1, INT32_MIN, INT32_MAX}) {
                try {
                    tileset->getRect(id);
                } catch (const lang::Error&) {
                }
                tileset->getPropertiesByGid(id);
                tileset->getImageSourceByGid(id);
            }
        }
        for (const auto& layer : map->layers) {
            if (auto tiles = std::dynamic_pointer_cast<arc::TiledTileLayer>(layer)) checkTileLayer(*map, *tiles);
        }
    } catch (const lang::Error&) {
    }
}

/// Spare points put in the pool before the first input: a point taken and not given back shows as one fewer.
int sparePoints() {
    static const int spare = [] {
        std::vector<arc::ArcPoint*> points;
        for (int i = 0; i < 64; ++i) points.push_back(arc::ArcPoint::get());
        for (arc::ArcPoint* point : points) point->put();
        return arc::ArcPoint::get_pool().get_length();
    }();
    return spare;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int spare = sparePoints();
    read(std::string(reinterpret_cast<const char*>(data), size));
    if (arc::ArcPoint::get_pool().get_length() != spare) std::abort();
    return 0;
}
