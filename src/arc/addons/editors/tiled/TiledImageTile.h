#pragma once

#include <optional>
#include <string>

#include <pugixml.hpp>

#include "lang/Object.h"

namespace arc {

/// One tile of an image-collection tileset: the path and size of its own image. The owning tileset files it under
/// its element's "id", so `id` stays empty.
class TiledImageTile : public lang::Object {
public:
    std::optional<std::string> id;
    double                     width = 0;
    double                     height = 0;
    /// The image's "source" as written; empty when the tile has no "image" child.
    std::optional<std::string> source;

protected:
    friend struct lang::MakeAccess;
    /// Reads every "image" child in order, the last one winning; throws "image is missing attribute ..." for an
    /// image without "width", "height" or "source".
    void construct(pugi::xml_node tile);
};

}  // namespace arc
