#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "arc/addons/editors/tiled/TiledLayer.h"
#include "arc/math/ArcColor.h"

namespace arc {

class TiledObject;

/// An "objectgroup" of a level document: its objects in document order and its colour.
class TiledObjectLayer : public TiledLayer {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.editors.tiled.TiledObjectLayer";

    std::vector<std::shared_ptr<TiledObject>> objects;
    /// 0xAARRGGBB from "color"; 0 when absent or not a colour.
    ArcColor color = 0;

protected:
    friend struct lang::MakeAccess;
    void construct(pugi::xml_node element, TiledMap* owner);

public:
    /// Appends an object for every "object" child of the element, in document order.
    void loadObjects(pugi::xml_node element);
};

}  // namespace arc
