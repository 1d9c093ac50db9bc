/*
 * Converts layer kinds to and from their names through one table.
 */
#include "arc/addons/editors/tiled/TiledLayerType.h"

namespace arc {

namespace {
// Indexed by the enum's value, so the order must match the enum's declaration.
constexpr const char* kNames[] = {"TILE", "OBJECT", "IMAGE"};
}

std::string toString(TiledLayerType type) {
    return std::string("TiledLayerType.") + kNames[static_cast<int>(type)];
}

std::optional<TiledLayerType> tiledLayerTypeByName(const std::string& name) {
    for (int i = 0; i < 3; ++i) {
        if (name == kNames[i]) return static_cast<TiledLayerType>(i);
    }
    return std::nullopt;
}

}  // namespace arc
