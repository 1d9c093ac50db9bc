#pragma once

#include <string>

namespace arc {

/// The kinds of frame collection, the key under which a graphic files its collections. Ordered by index, then
/// (only `USER`) by name; two values are the same key when index and name are equal.
class ArcFrameCollectionType {
public:
    static const ArcFrameCollectionType IMAGE;
    static const ArcFrameCollectionType TILES;
    static const ArcFrameCollectionType ATLAS;
    static const ArcFrameCollectionType FONT;
    static const ArcFrameCollectionType FILTER;
    /// A user kind carrying a name.
    static ArcFrameCollectionType USER(std::string name) { return {4, std::move(name)}; }

    int index() const { return _index; }
    /// The name of a `USER` kind; empty for the others.
    const std::string& name() const { return _name; }
    /// "IMAGE", "TILES", ..., "USER(name)".
    std::string toString() const;

    bool operator==(const ArcFrameCollectionType&) const = default;
    bool operator<(const ArcFrameCollectionType& other) const {
        return _index != other._index ? _index < other._index : _name < other._name;
    }

private:
    ArcFrameCollectionType(int index, std::string name = {}) : _index(index), _name(std::move(name)) {}

    int         _index;
    std::string _name;
};

inline const ArcFrameCollectionType ArcFrameCollectionType::IMAGE{0};
inline const ArcFrameCollectionType ArcFrameCollectionType::TILES{1};
inline const ArcFrameCollectionType ArcFrameCollectionType::ATLAS{2};
inline const ArcFrameCollectionType ArcFrameCollectionType::FONT{3};
inline const ArcFrameCollectionType ArcFrameCollectionType::FILTER{5};

inline std::string ArcFrameCollectionType::toString() const {
    static const char* const names[] = {"IMAGE", "TILES", "ATLAS", "FONT", "USER", "FILTER"};
    if (_index == 4) return "USER(" + _name + ")";
    return names[_index];
}

}  // namespace arc
