/*
 * Sorts assets into types, either by the file extension of an id or by the type name a manifest
 * gives. The first way falls back to BINARY, the second to no value.
 */
#include "dais/utils/AssetType.h"

#include <algorithm>
#include <cctype>

namespace dais {

AssetType assetTypeOf(const std::string& id) {
    // Only the part after the last dot counts: "a.b.PNG" gives "PNG", lowered to "png", hence
    // IMAGE. An id without a dot gives an empty extension and ends as BINARY.
    auto        dot = id.rfind('.');
    std::string ext = dot == std::string::npos ? "" : id.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif") return AssetType::IMAGE;
    if (ext == "ogg") return AssetType::MUSIC;
    if (ext == "wav" || ext == "mp3") return AssetType::SOUND;
    if (ext == "ttf" || ext == "otf") return AssetType::FONT;
    for (const char* text :
         {"txt", "xml", "json", "tmx", "tsx", "csv", "fnt", "atlas", "oel", "glsl", "frag", "vert"}) {
        if (ext == text) return AssetType::TEXT;
    }
    return AssetType::BINARY;
}

std::optional<AssetType> assetTypeNamed(const std::string& name) {
    static const std::pair<const char*, AssetType> names[] = {
        {"BINARY", AssetType::BINARY}, {"FONT", AssetType::FONT},   {"IMAGE", AssetType::IMAGE},
        {"MUSIC", AssetType::MUSIC},   {"SOUND", AssetType::SOUND}, {"TEXT", AssetType::TEXT},
    };
    for (const auto& [text, type] : names) {
        if (name == text) return type;
    }
    return std::nullopt;
}

}  // namespace dais
