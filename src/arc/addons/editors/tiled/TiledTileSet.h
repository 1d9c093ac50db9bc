#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "dais/geom/Rectangle.h"
#include "lang/Object.h"

namespace dais {
class ByteArray;
}

namespace arc {

class TiledImageTile;
class TiledPropertySet;
class TiledTilePropertySet;

/// One tileset of a level document, inline or read from an external file: the global ids it owns, its tile size,
/// its image (or one image per tile) and the per-tile types, probabilities and properties. Per-tile tables are
/// keyed by local tile id, so a large id in a file costs one entry, not a list up to it.
class TiledTileSet : public lang::Object {
public:
    int32_t     firstGID = 1;
    std::string name;
    int32_t     tileWidth = 0;
    int32_t     tileHeight = 0;
    int32_t     spacing = 0;
    int32_t     margin = 0;
    /// The image's "source" as written; empty for an image collection.
    std::string imageSource;
    /// Computed from the image and tile sizes when both tile sizes are positive.
    int32_t                                                  numTiles = 0xFFFFFF;
    int32_t                                                  numRows = 1;
    int32_t                                                  numCols = 1;
    std::shared_ptr<TiledPropertySet>                        properties;
    std::map<int32_t, std::string>                           tileTypes;
    std::map<int32_t, double>                                tileProbabilities;
    std::map<int32_t, std::shared_ptr<TiledTilePropertySet>> tileProps;
    /// Only for an image collection (no "image" child).
    std::optional<std::map<int32_t, std::shared_ptr<TiledImageTile>>> tileImagesSources;

protected:
    friend struct lang::MakeAccess;
    /// From a "tileset" element of a map; an external reference is read from the asset library at `rootPath`
    /// followed by its "source".
    void construct(pugi::xml_node element, const std::string& rootPath = "");
    /// From the text of a tileset document.
    void construct(const dais::ByteArray& bytes, const std::string& rootPath = "");

public:
    /// One more than the local id of a global id.
    int32_t fromGid(int32_t gid) const { return gid - firstGID + 1; }
    int32_t toGid(int32_t id) const { return id + firstGID; }
    /// True when `firstGID` <= gid < `firstGID` + `numTiles`.
    bool hasGid(int32_t gid) const;
    /// The top-left corner of a local tile in the image, with width and height 0; throws "Mod by 0 Error." when
    /// `numCols` is 0.
    dais::Rectangle                       getRect(int32_t id) const;
    std::shared_ptr<TiledImageTile>       getImageSource(int32_t id) const;
    std::shared_ptr<TiledImageTile>       getImageSourceByGid(int32_t gid) const;
    std::shared_ptr<TiledTilePropertySet> getProperties(int32_t id) const;
    std::shared_ptr<TiledTilePropertySet> getPropertiesByGid(int32_t gid) const;

    /// The root path followed by the reference, with "\" as "/", "." dropped, ".." applied and slashes collapsed.
    /// A library's prefix ("lib:") is no folder: a ".." never removes it, and one that would climb above the
    /// library stays in the path, which then names no asset.
    static std::string resolvePath(const std::string& rootPath, const std::string& source);
    /// The root path of a document at that asset path: its folder followed by "/", or at the top of a library the
    /// library's prefix ("lib:"; nothing for an id of the default library).
    static std::string directoryOf(const std::string& assetPath);

private:
    /// Keeps an external tileset's document alive for the tile objects' elements.
    std::shared_ptr<pugi::xml_document> _document;

    void load(pugi::xml_node element, const std::string& rootPath);
    void readTiles(pugi::xml_node element);
    void readTile(pugi::xml_node tile, int32_t id);
};

}  // namespace arc
