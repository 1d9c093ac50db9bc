/*
 * Turns one object element into a placed object: plain attributes first, then the tile reference
 * in `gid`, then properties, then a shape child. `readShape` runs after `readGid`, so an ellipse,
 * polygon or polyline child replaces the TILE kind set for the gid. With neither a gid nor a shape
 * child the object stays a rectangle.
 */
#include "arc/addons/editors/tiled/TiledObject.h"

#include <cmath>

#include "arc/addons/editors/tiled/TiledLayer.h"
#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTile.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/addons/editors/tiled/TiledXml.h"
#include "arc/math/ArcPoint.h"
#include "lang/Strings.h"

namespace arc {

void TiledObject::construct(pugi::xml_node element, TiledLayer* owner) {
    xmlData = element;
    layer = owner;
    name = TiledXml::textOr(element, "name", "");
    // An attribute that is present but empty still counts as written, so type="" keeps the layer's
    // default out.
    if (auto written = element.attribute("type")) {
        type = written.value();
    } else if (layer != nullptr && layer->properties->contains("defaultType")) {
        type = *layer->properties->get("defaultType");
    }
    x = TiledXml::intAttribute(element, "x");
    y = TiledXml::intAttribute(element, "y");
    width = TiledXml::intOr(element, "width", 0);
    height = TiledXml::intOr(element, "height", 0);
    angle = TiledXml::numberOr(element, "rotation", 0);
    std::string gidText = TiledXml::textOr(element, "gid", "");
    if (!gidText.empty()) readGid(gidText);
    properties = lang::make<TiledPropertySet>();
    for (auto set : element.children("properties")) properties->extend(set);
    readShape(element);
}

void TiledObject::readGid(const std::string& text) {
    int64_t value = TiledXml::parseInt64(text);
    // Read as 64 bits, the top flag is a large positive number, not a sign: 3221225477 is
    // 0xC0000005, which sets both flips and leaves gid 5.
    flippedHorizontally = value >= int64_t(0x80000000u);
    flippedVertically = (value & FLIPPED_VERTICALLY_FLAG) != 0;
    // The same three flag bits as a tile layer's cells are cleared, so an object's tile is the cell's tile.
    gid = static_cast<int32_t>(value & TiledTile::ID_MASK);
    // The first tileset holding properties for this gid wins; an object without a layer skips the
    // search and keeps `shared` null.
    if (layer != nullptr && layer->map != nullptr) {
        for (const auto& [tilesetName, tileset] : layer->map->tilesets) {
            if (auto set = tileset->getPropertiesByGid(gid)) {
                shared = set;
                break;
            }
        }
    }
    objectType = TILE;
}

void TiledObject::readShape(pugi::xml_node element) {
    if (TiledXml::hasChild(element, "ellipse")) {
        objectType = ELLIPSE;
    } else if (TiledXml::hasChild(element, "polygon")) {
        objectType = POLYGON;
        getPoints(element.child("polygon"));
    } else if (TiledXml::hasChild(element, "polyline")) {
        objectType = POLYLINE;
        getPoints(element.child("polyline"));
    }
}

void TiledObject::getPoints(pugi::xml_node shape) {
    std::vector<ArcPoint*> read;
    for (const auto& pair : lang::strings::split(TiledXml::attribute(shape, "points"), ' ')) {
        auto   parts = lang::strings::split(pair, ',');
        double px = TiledXml::parseNumber(parts[0]);
        // A pair without a comma gets NaN for y, so "4,7 9" yields (4, 7) and (9, NaN).
        double py = parts.size() > 1 ? TiledXml::parseNumber(parts[1]) : std::nan("");
        // Appending to a deque does not move its elements, so pointers handed out earlier stay
        // valid.
        read.push_back(&_pointStore.emplace_back(ArcPoint::InPlace{}, px, py));
    }
    points = std::move(read);
}

}  // namespace arc
