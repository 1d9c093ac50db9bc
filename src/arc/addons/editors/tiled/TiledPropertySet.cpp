/*
 * Collects name and value pairs from property elements into one sorted map; repeated `extend`
 * calls merge, with the later value winning.
 */
#include "arc/addons/editors/tiled/TiledPropertySet.h"

#include "arc/addons/editors/tiled/TiledXml.h"

namespace arc {

void TiledPropertySet::extend(pugi::xml_node properties) {
    for (auto property : properties.children("property")) {
        std::string name = TiledXml::attribute(property, "name");
        // The right side is evaluated before `keys[name]` creates an entry, so a missing value
        // throws without leaving an empty one.
        keys[name] = TiledXml::attribute(property, "value");
    }
}

std::optional<std::string> TiledPropertySet::get(const std::string& key) const {
    auto found = keys.find(key);
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> TiledPropertySet::keysIterator() const {
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const auto& [name, value] : keys) names.push_back(name);
    return names;
}

}  // namespace arc
