/*
 * Fills in the attributes shared by all layer kinds, with defaults for the optional ones.
 */
#include "arc/addons/editors/tiled/TiledLayer.h"

#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledXml.h"

namespace arc {

void TiledLayer::construct(pugi::xml_node element, TiledMap* owner) {
    // The set must exist before loadProperties extends it.
    properties = lang::make<TiledPropertySet>();
    map = owner;
    name = TiledXml::attribute(element, "name");
    auto shown = element.attribute("visible");
    // An absent attribute means visible, and so does a value such as "false".
    visible = !shown || std::string(shown.value()) != "0";
    opacity = TiledXml::numberOr(element, "opacity", 1.0);
    offsetX = TiledXml::numberOr(element, "offsetx", 0);
    offsetY = TiledXml::numberOr(element, "offsety", 0);
    loadProperties(element);
}

void TiledLayer::loadProperties(pugi::xml_node element) {
    for (auto set : element.children("properties")) properties->extend(set);
}

}  // namespace arc
