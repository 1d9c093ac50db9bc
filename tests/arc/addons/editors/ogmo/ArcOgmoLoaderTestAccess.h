#pragma once

#include <pugixml.hpp>

#include "arc/addons/editors/ogmo/ArcOgmoLoader.h"

namespace arc {

/// The level's root element as the loader reads it.
struct ArcOgmoLoaderTestAccess {
    static pugi::xml_node root(const ArcOgmoLoader& loader) { return loader._fastXml; }
};

}  // namespace arc
