#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "arc/math/ArcPoint.h"
#include "lang/Object.h"

namespace arc {

class TiledLayer;
class TiledPropertySet;

/// One object of an object layer or of a tileset tile's collision group: position, size, rotation, name, type,
/// shape, an optional tile with its flips, polygon or polyline points and properties.
class TiledObject : public lang::Object {
public:
    static constexpr int32_t FLIPPED_VERTICALLY_FLAG = 0x40000000;
    static constexpr int32_t FLIPPED_HORIZONTALLY_FLAG = INT32_MIN;
    static constexpr int32_t RECTANGLE = 0;
    static constexpr int32_t ELLIPSE = 1;
    static constexpr int32_t POLYGON = 2;
    static constexpr int32_t POLYLINE = 3;
    static constexpr int32_t TILE = 4;

    int32_t     x = 0;
    int32_t     y = 0;
    int32_t     width = 0;
    int32_t     height = 0;
    std::string name;
    /// The "type" attribute; without one, the layer's property "defaultType"; else empty.
    std::string type;
    /// The object element itself; valid while the document it came from is held by its map or tileset.
    pugi::xml_node xmlData;
    /// Degrees, from "rotation".
    double angle = 0;
    /// The tile id without flip flags; -1 when the object shows no tile.
    int32_t                           gid = -1;
    std::shared_ptr<TiledPropertySet> properties;
    /// The properties a tileset gives the tile `gid`, shared by every object showing it; null otherwise.
    std::shared_ptr<TiledPropertySet> shared;
    /// The owning layer, which outlives its objects; null for an object of a tileset tile's collision group.
    TiledLayer* layer = nullptr;
    int32_t     objectType = RECTANGLE;
    bool        flippedHorizontally = false;
    bool        flippedVertically = false;
    /// Polygon or polyline vertices as written, held by this object for as long as it lives; empty for other
    /// shapes.
    std::optional<std::vector<ArcPoint*>> points;

protected:
    friend struct lang::MakeAccess;
    /// Reads the element; throws "object is missing attribute x" / "y", "NumberFormatError..." for a bad gid.
    void construct(pugi::xml_node element, TiledLayer* owner);

public:
    /// Replaces `points` with those of a "polygon" or "polyline" element's "points" attribute.
    void getPoints(pugi::xml_node shape);

private:
    /// Where `points` point: a pool's points are never freed, so points taken from it for every load would grow
    /// it for good. Kept when `getPoints` replaces the list, since a caller may still hold the earlier points.
    std::deque<ArcPoint> _pointStore;

    void readGid(const std::string& text);
    void readShape(pugi::xml_node element);
};

}  // namespace arc
