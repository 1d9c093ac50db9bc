/*
 * Turns level text from a text class or an asset into a parsed document, then serves queries from
 * it. The construct overloads all end in read, which parses the text and keeps the root element
 * and its size. The later calls look up a child of that root by name and walk its elements,
 * passing them to the caller's callback.
 */
#include "arc/addons/editors/ogmo/ArcOgmoLoader.h"

#include <array>
#include <cstdint>
#include <vector>

#include "arc/addons/editors/tiled/TiledXml.h"
#include "arc/math/ArcRect.h"
#include "arc/system/EmbeddedText.h"
#include "dais/utils/Assets.h"
#include "lang/CallOut.h"
#include "lang/Class.h"
#include "lang/Error.h"

namespace arc {

void ArcOgmoLoader::construct(const lang::Class* levelClass) {
    std::shared_ptr<lang::Object> instance = levelClass ? levelClass->create() : nullptr;
    // A null class, or one whose instance is not an EmbeddedTextBase, ends as empty text and so
    // fails in read.
    auto                          text = std::dynamic_pointer_cast<EmbeddedTextBase>(instance);
    read(text ? text->toString() : std::string());
}

void ArcOgmoLoader::construct(const std::string& assetId) {
    read(dais::Assets::getText(assetId).value_or(std::string()));
}

void ArcOgmoLoader::construct() {
    read(std::string());
}

void ArcOgmoLoader::read(const std::string& text) {
    // A text without a root element (empty, missing, comments only) fails here as invalid XML, so no later read
    // looks at nothing.
    _xml = TiledXml::parse(text);
    // The node is a handle into the document, so _xml has to stay alive as long as _fastXml is
    // used.
    _fastXml = _xml->document_element();
    width = TiledXml::intAttribute(_fastXml, "width");
    height = TiledXml::intAttribute(_fastXml, "height");
}

std::string ArcOgmoLoader::getProperty(const std::string& name) const {
    return TiledXml::attribute(_fastXml, name.c_str());
}

pugi::xml_node ArcOgmoLoader::layer(const std::string& name) const {
    return TiledXml::child(_fastXml, name.c_str());
}

void ArcOgmoLoader::loadEntities(const EntityCallback& entityLoadCallback, const std::string& entityLayer) const {
    lang::CallOut guard(*this, lang::neverDestroyed);
    for (pugi::xml_node entity : layer(entityLayer).children()) {
        // Text and comments between the elements are also children in pugixml, hence the type
        // test.
        if (entity.type() == pugi::node_element) entityLoadCallback(entity.name(), entity);
    }
}

void ArcOgmoLoader::loadRectangles(const RectangleCallback& rectangleCallback,
                                   const std::string&       rectangleLayer) const {
    // Every rectangle is read before the first leaves the pool, so a refused layer hands out none and loses none.
    std::vector<std::array<int32_t, 4>> rectangles;
    for (pugi::xml_node element : layer(rectangleLayer).children()) {
        if (element.type() != pugi::node_element) continue;
        rectangles.push_back({TiledXml::intOr(element, "x", 0), TiledXml::intOr(element, "y", 0),
                              TiledXml::intOr(element, "w", 0), TiledXml::intOr(element, "h", 0)});
    }
    // A null callback is refused only when there is something to deliver; an empty layer passes
    // without one.
    if (!rectangles.empty() && !rectangleCallback) throw lang::Error("Null Function Pointer");
    lang::CallOut guard(*this, lang::neverDestroyed);
    for (const auto& [x, y, w, h] : rectangles) rectangleCallback(ArcRect::get(x, y, w, h));
}

}  // namespace arc
