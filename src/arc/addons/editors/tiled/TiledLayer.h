#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "arc/addons/editors/tiled/TiledLayerType.h"
#include "lang/Object.h"

namespace arc {

class TiledMap;
class TiledPropertySet;

/// What every layer of a level document has: kind, name, opacity, visibility, offsets and properties.
class TiledLayer : public lang::Object {
public:
    /// Set by the derived class right after the base is read.
    TiledLayerType type = TiledLayerType::TILE;
    /// The owning map, which outlives its layers.
    TiledMap*   map = nullptr;
    std::string name;
    double      opacity = 1.0;
    /// False only when "visible" is exactly "0".
    bool                              visible = true;
    std::shared_ptr<TiledPropertySet> properties;
    double                            offsetX = 0;
    double                            offsetY = 0;

protected:
    friend struct lang::MakeAccess;
    /// Reads the common attributes; throws "<element> is missing attribute name" without a name.
    void construct(pugi::xml_node element, TiledMap* owner);

public:
    /// Extends `properties` with every "properties" child of the element, in document order.
    void loadProperties(pugi::xml_node element);
};

}  // namespace arc
