#pragma once

#include <optional>
#include <string>

namespace arc {

/// The kind of a level document layer.
enum class TiledLayerType { TILE, OBJECT, IMAGE };

/// "TiledLayerType.TILE", "TiledLayerType.OBJECT" or "TiledLayerType.IMAGE".
std::string toString(TiledLayerType type);
/// The kind named "TILE", "OBJECT" or "IMAGE"; nothing for any other name.
std::optional<TiledLayerType> tiledLayerTypeByName(const std::string& name);

}  // namespace arc
