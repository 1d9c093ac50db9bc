#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "lang/Delegate.h"
#include "lang/Object.h"

namespace lang {
class Class;
}  // namespace lang

namespace arc {

class ArcRect;
class ArcTilemap;
struct ArcTilemapGraphic;

/// Reads a level saved by the Ogmo editor as XML: the size and other attributes of the root element, a tile layer
/// as a tile map, the entities and the rectangles of a layer. Each call reads the parsed document again, so calls
/// may repeat in any order. Failures of the document's shape throw lang::Error with the XML access layer's text,
/// and its integers are read as that layer reads them ("level attribute width does not fit in 32 bits").
class ArcOgmoLoader : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.editors.ogmo.ArcOgmoLoader";
    /// The entity's element name (its type) and the element.
    using EntityCallback = lang::Delegate<void(const std::string&, pugi::xml_node)>;
    /// A pooled rectangle that belongs to the callback from then on.
    using RectangleCallback = lang::Delegate<void(ArcRect*)>;

protected:
    friend struct lang::MakeAccess;
    /// The level text of a text class (an instance's string form, `EmbeddedTextBase`).
    void construct(const lang::Class* levelClass);
    /// The level text of a text asset.
    void construct(const std::string& assetId);
    void construct(const char* assetId) { construct(std::string(assetId)); }
    /// No level: throws, as for any text without a root element ("Invalid XML: No document element found").
    void construct();

public:
    /// The root's attribute as text; throws when the root has none of that name.
    std::string getProperty(const std::string& name) const;
    /// A new tile map from the CSV text of the root's first child element of that name; the caller owns it.
    std::shared_ptr<ArcTilemap> loadTilemap(const ArcTilemapGraphic& tileGraphic, int tileWidth = 16,
                                            int tileHeight = 16, const std::string& tileLayer = "tiles") const;
    /// Each child element of the layer, in document order.
    void loadEntities(const EntityCallback& entityLoadCallback, const std::string& entityLayer = "entities") const;
    /// A rectangle (x, y, w, h; a missing attribute reads 0) per child element of the layer, in document order.
    /// An attribute past 32 bits refuses the layer before any rectangle is handed out.
    void loadRectangles(const RectangleCallback& rectangleCallback,
                        const std::string&       rectangleLayer = "rectangles") const;

    /// The root's "width" and "height"; one missing or past 32 bits fails the construction.
    int width = 0;
    int height = 0;

private:
    friend struct ArcOgmoLoaderTestAccess;

    void read(const std::string& text);
    /// The root's first child element of that name; throws when there is none.
    pugi::xml_node layer(const std::string& name) const;

    std::shared_ptr<pugi::xml_document> _xml;
    /// The root element.
    pugi::xml_node _fastXml;
};
}  // namespace arc
