#include "arc/addons/editors/ogmo/ArcOgmoLoader.h"

#include "arc/addons/editors/tiled/TiledXml.h"
#include "arc/math/ArcRect.h"
#include "arc/system/EmbeddedText.h"
#include "dais/utils/Assets.h"
#include "lang/Class.h"
#include "lang/Error.h"
#include "lang/Num.h"

namespace arc {

namespace {

int intAttribute(pugi::xml_node node, const char* name) {
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? lang::num::parseInt(attribute.value()).value_or(0) : 0;
}

}  // namespace

void ArcOgmoLoader::construct(const lang::Class* levelClass) {
    std::shared_ptr<lang::Object> instance = levelClass ? levelClass->create() : nullptr;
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
    _fastXml = _xml->document_element();
    width = lang::num::parseInt(TiledXml::attribute(_fastXml, "width")).value_or(0);
    height = lang::num::parseInt(TiledXml::attribute(_fastXml, "height")).value_or(0);
}

std::string ArcOgmoLoader::getProperty(const std::string& name) const {
    return TiledXml::attribute(_fastXml, name.c_str());
}

pugi::xml_node ArcOgmoLoader::layer(const std::string& name) const {
    return TiledXml::child(_fastXml, name.c_str());
}

void ArcOgmoLoader::loadEntities(const EntityCallback& entityLoadCallback, const std::string& entityLayer) const {
    for (pugi::xml_node entity : layer(entityLayer).children()) {
        if (entity.type() == pugi::node_element) entityLoadCallback(entity.name(), entity);
    }
}

void ArcOgmoLoader::loadRectangles(const RectangleCallback& rectangleCallback,
                                   const std::string&       rectangleLayer) const {
    for (pugi::xml_node element : layer(rectangleLayer).children()) {
        if (element.type() != pugi::node_element) continue;
        // Checked before a rectangle leaves the pool, so a failed call loses none.
        if (!rectangleCallback) throw lang::Error("Null Function Pointer");
        rectangleCallback(ArcRect::get(intAttribute(element, "x"), intAttribute(element, "y"),
                                       intAttribute(element, "w"), intAttribute(element, "h")));
    }
}

}  // namespace arc
