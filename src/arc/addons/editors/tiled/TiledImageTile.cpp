/*
 * Reads the size and path of a tile's own image; without an "image" child the fields keep their
 * defaults.
 */
#include "arc/addons/editors/tiled/TiledImageTile.h"

#include "arc/addons/editors/tiled/TiledXml.h"

namespace arc {

void TiledImageTile::construct(pugi::xml_node tile) {
    for (auto image : tile.children("image")) {
        width = TiledXml::parseNumber(TiledXml::attribute(image, "width"));
        height = TiledXml::parseNumber(TiledXml::attribute(image, "height"));
        source = TiledXml::attribute(image, "source");
    }
}

}  // namespace arc
