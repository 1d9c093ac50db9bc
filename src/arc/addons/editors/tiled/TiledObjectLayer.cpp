/*
 * Builds an object layer by setting up the base layer, reading the colour and then creating one
 * object per child element.
 */
#include "arc/addons/editors/tiled/TiledObjectLayer.h"

#include "arc/addons/editors/tiled/TiledObject.h"

namespace arc {

void TiledObjectLayer::construct(pugi::xml_node element, TiledMap* owner) {
    // Must come before `loadObjects`: each new object reads this layer's `properties` and `map`
    // while it is constructed.
    TiledLayer::construct(element, owner);
    type = TiledLayerType::OBJECT;
    objects.clear();
    if (auto written = element.attribute("color")) {
        auto parsed = ArcColor::fromString(written.value());
        color = parsed.value_or(ArcColor(0));
    }
    loadObjects(element);
}

void TiledObjectLayer::loadObjects(pugi::xml_node element) {
    for (auto object : element.children("object")) objects.push_back(lang::make<TiledObject>(object, this));
}

}  // namespace arc
