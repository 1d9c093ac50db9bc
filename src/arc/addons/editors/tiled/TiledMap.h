#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "arc/math/ArcColor.h"
#include "lang/Object.h"

namespace arc {

class TiledLayer;
class TiledPropertySet;
class TiledTileSet;

/// One level document read whole: the map's attributes and properties, its tilesets and its layers in document
/// order and by name. A level class derives from it and constructs it first.
class TiledMap : public lang::Object {
public:
    std::string version = "unknown";
    std::string orientation = "orthogonal";
    /// 0 when absent or not a colour.
    ArcColor                          backgroundColor = 0;
    int32_t                           width = 0;
    int32_t                           height = 0;
    int32_t                           tileWidth = 0;
    int32_t                           tileHeight = 0;
    int32_t                           fullWidth = 0;
    int32_t                           fullHeight = 0;
    std::shared_ptr<TiledPropertySet> properties;
    /// Every loaded tileset under its name, iterated in name order; a later namesake replaces an earlier one.
    std::map<std::string, std::shared_ptr<TiledTileSet>> tilesets;
    /// Every loaded tileset in document order.
    std::vector<std::shared_ptr<TiledTileSet>> tilesetArray;
    /// Every loaded layer in document order.
    std::vector<std::shared_ptr<TiledLayer>> layers;
    /// Names from the map property "noload"; tilesets and layers of these names are not loaded.
    std::set<std::string>                              noLoadHash;
    std::map<std::string, std::shared_ptr<TiledLayer>> layerMap;
    /// Prefix that turns a tileset's "source" into an asset path.
    std::string rootPath;

protected:
    friend struct lang::MakeAccess;
    /// Reads the document at an asset path; `rootPath` defaults to the path's folder followed by "/" (its library's
    /// prefix at the top of a library, `TiledTileSet::directoryOf`).
    /// Throws "Invalid TMX document: " and the path when the library has no text under it.
    void construct(const std::string& assetPath, std::optional<std::string> root = std::nullopt);
    /// Reads the "map" child of a document or element the caller keeps alive for the map's life.
    void construct(pugi::xml_node node, std::optional<std::string> root = std::nullopt);

public:
    /// Null when no layer has that name.
    std::shared_ptr<TiledLayer> getLayer(const std::string& name) const;
    /// Null when no tileset has that name.
    std::shared_ptr<TiledTileSet> getTileSet(const std::string& name) const;
    /// The tileset whose id range holds the id; null when none does.
    std::shared_ptr<TiledTileSet> getGidOwner(int32_t gid) const;

    // loading steps, each taking the "map" element; they add to what is there
    void loadAttributes(pugi::xml_node map);
    void loadProperties(pugi::xml_node map);
    void loadTilesets(pugi::xml_node map);
    void loadLayers(pugi::xml_node map);

private:
    /// The parsed document when the map read it itself; its elements back the layers and objects.
    std::shared_ptr<pugi::xml_document> _document;

    void                        load(pugi::xml_node node);
    std::shared_ptr<TiledLayer> makeLayer(pugi::xml_node element);
};

}  // namespace arc
