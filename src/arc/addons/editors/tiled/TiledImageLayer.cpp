/*
 * Reads an image layer's path and position on top of the common layer attributes, with a missing
 * "x" or "y" read as 0.
 */
#include "arc/addons/editors/tiled/TiledImageLayer.h"

#include "arc/addons/editors/tiled/TiledXml.h"

namespace arc {

void TiledImageLayer::construct(pugi::xml_node element, TiledMap* owner) {
    TiledLayer::construct(element, owner);
    type = TiledLayerType::IMAGE;
    imagePath = TiledXml::attribute(TiledXml::child(element, "image"), "source");
    x = TiledXml::intOr(element, "x", 0);
    y = TiledXml::intOr(element, "y", 0);
}

}  // namespace arc
