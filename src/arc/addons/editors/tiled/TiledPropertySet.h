#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "lang/Object.h"

namespace arc {

/// Named properties of a map, tileset, tile, layer or object. Values stay text as written: a property's "type"
/// is not read, so a bool property true is the text "true".
class TiledPropertySet : public lang::Object {
public:
    /// Property name to value; iterated in name order.
    std::map<std::string, std::string> keys;

protected:
    friend struct lang::MakeAccess;
    void construct() {}

public:
    /// Adds every "property" child of a "properties" element in document order, replacing keys already present;
    /// throws "property is missing attribute name" / "... value" for an incomplete one.
    void extend(pugi::xml_node properties);
    /// The value, or nothing when the key is absent.
    std::optional<std::string> get(const std::string& key) const;
    bool                       contains(const std::string& key) const { return keys.count(key) != 0; }
    std::optional<std::string> resolve(const std::string& key) const { return get(key); }
    /// The keys in iteration order.
    std::vector<std::string> keysIterator() const;
};

}  // namespace arc
