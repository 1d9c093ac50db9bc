#pragma once

#include <optional>
#include <string>

namespace dais {

/// What an asset is, as the asset library files it.
enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

/// The type a file of that id has by its extension (".png" IMAGE, ".ogg" MUSIC, ".wav" SOUND, ".ttf" FONT,
/// ".txt"/".xml"/".json"/".tmx"/".tsx"/".csv"/".fnt"/... TEXT, anything else BINARY).
AssetType assetTypeOf(const std::string& id);
/// The type a manifest names ("IMAGE", "TEXT", ...); null for a name that is none.
std::optional<AssetType> assetTypeNamed(const std::string& name);

}  // namespace dais
