#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/addons/editors/tiled/TiledMap.h"
#include "dais/utils/AssetLibrary.h"
#include "dais/utils/Assets.h"
#include "dais/utils/ByteArray.h"
#include "lang/Error.h"
#include "lang/Object.h"

namespace tiledtest {

/// The message an action fails with, or "no failure".
inline std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const lang::Error& error) {
        return error.what();
    }
    return "no failure";
}

/// Level documents and tilesets served as assets of the library "tiled" ("tiled:data/levels/a.tmx").
inline std::shared_ptr<dais::AssetLibrary> library() {
    static std::shared_ptr<dais::AssetLibrary> files = [] {
        auto made = lang::make<dais::AssetLibrary>();
        dais::Assets::registerLibrary("tiled", made);
        return made;
    }();
    return files;
}

inline void addFile(const std::string& path, const std::string& text) {
    library()->addAsset(path, dais::AssetType::TEXT, text);
}

/// The ids of every level file built into the program.
inline std::vector<std::string> levelIds() {
    std::vector<std::string> ids;
    for (const auto& id : dais::Assets::list()) {
        if (id.rfind("assets/data/levels/", 0) == 0 && id.size() > 4 && id.substr(id.size() - 4) == ".tmx") {
            ids.push_back(id);
        }
    }
    return ids;
}

/// A map read from document text filed under "tiled:data/levels/test.tmx" (its root path "tiled:data/levels/").
inline std::shared_ptr<arc::TiledMap> loadMap(const std::string& text) {
    addFile("data/levels/test.tmx", text);
    return lang::make<arc::TiledMap>(std::string("tiled:data/levels/test.tmx"));
}

/// A map document of `body` inside a 4 x 2 map of 16-pixel tiles.
inline std::string mapText(const std::string& body, const std::string& mapAttributes = "") {
    return R"(<?xml version="1.0"?><map version="1.2" width="4" height="2" tilewidth="16" tileheight="16" )" +
           mapAttributes + ">" + body + "</map>";
}

/// The game's inline tileset: 48 tiles of 16 x 16 from a 256 x 48 image; tile 16 is one-way.
inline const std::string kTileset = R"(<tileset firstgid="1" name="altset" tilewidth="16" tileheight="16"
  tilecount="48" columns="16"><image source="../../images/tilesets/altset1.png" width="256" height="48"/>
  <tile id="16"><properties><property name="oneway" type="bool" value="true"/></properties></tile></tileset>)";

inline std::string base64Of(const std::vector<uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string        text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        for (size_t k = 0; k < 4; ++k) text += i + k <= bytes.size() ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

inline std::vector<uint8_t> bytesOf(const std::vector<uint32_t>& ids) {
    dais::ByteArray bytes;
    for (uint32_t id : ids) bytes.writeUnsignedInt(id);
    return bytes.data;
}

inline std::vector<uint8_t> zlibOf(std::vector<uint8_t> bytes) {
    dais::ByteArray buffer;
    buffer.data = std::move(bytes);
    buffer.compress();
    return buffer.data;
}

/// A tile layer element "Main" of the given size and data element attributes and content.
inline std::string layerText(const std::string& dataAttributes, const std::string& content, int width = 4,
                             int height = 2) {
    return R"(<layer name="Main" width=")" + std::to_string(width) + R"(" height=")" + std::to_string(height) +
           R"("><data )" + dataAttributes + ">" + content + "</data></layer>";
}

}  // namespace tiledtest
