#pragma once

#include <cstdint>
#include <string>

#include "arc/addons/editors/tiled/TiledLayer.h"

namespace arc {

/// An "imagelayer" of a level document: the image's path as written and the layer's position.
class TiledImageLayer : public TiledLayer {
public:
    /// The "source" of the "image" child, not resolved against any path.
    std::string imagePath;
    int32_t     x = 0;
    int32_t     y = 0;

protected:
    friend struct lang::MakeAccess;
    /// Throws "imagelayer is missing element image" / "image is missing attribute source".
    void construct(pugi::xml_node element, TiledMap* owner);
};

}  // namespace arc
