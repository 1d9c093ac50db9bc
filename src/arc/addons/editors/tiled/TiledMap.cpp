/*
 * Loads a level document into a map object and answers lookups by name or tile id. Both construct
 * overloads settle rootPath and then call load, which runs the loading steps on the "map" element.
 * Properties come before tilesets and layers because "noload" fills the set of names that those
 * two steps skip. Each layer is built with a pointer back to this map.
 */
#include "arc/addons/editors/tiled/TiledMap.h"

#include <algorithm>
#include <cctype>

#include "arc/addons/editors/tiled/TiledImageLayer.h"
#include "arc/addons/editors/tiled/TiledObjectLayer.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/addons/editors/tiled/TiledXml.h"
#include "dais/utils/Assets.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/Strings.h"

namespace arc {

namespace {

std::string lower(std::string text) {
    // Taking the character as unsigned matters, as tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

void TiledMap::construct(const std::string& assetPath, std::optional<std::string> root) {
    rootPath = root ? *root : TiledTileSet::directoryOf(assetPath);
    auto text = dais::Assets::getText(assetPath);
    if (!text) throw lang::Error("Invalid TMX document: " + assetPath);
    // Kept in a member because the nodes handed to the layers are handles into this document.
    _document = TiledXml::parse(*text);
    load(*_document);
}

void TiledMap::construct(pugi::xml_node node, std::optional<std::string> root) {
    rootPath = root.value_or("");
    TiledXml::requireContainer(node);
    load(node);
}

void TiledMap::load(pugi::xml_node node) {
    properties = lang::make<TiledPropertySet>();
    pugi::xml_node map = TiledXml::child(node, "map");
    loadAttributes(map);
    loadProperties(map);
    loadTilesets(map);
    loadLayers(map);
}

void TiledMap::loadAttributes(pugi::xml_node map) {
    version = TiledXml::textOr(map, "version", "unknown");
    orientation = TiledXml::textOr(map, "orientation", "orthogonal");
    if (auto colour = map.attribute("backgroundcolor")) {
        // A colour that is present but cannot be read becomes 0, not an error.
        backgroundColor = ArcColor::fromString(colour.value()).value_or(ArcColor(0));
    }
    width = TiledXml::intAttribute(map, "width");
    height = TiledXml::intAttribute(map, "height");
    tileWidth = TiledXml::intAttribute(map, "tilewidth");
    tileHeight = TiledXml::intAttribute(map, "tileheight");
    // The map's size in pixels: 100 tiles of width 16 give 1600.
    fullWidth = lang::num::mulWrap(width, tileWidth);
    fullHeight = lang::num::mulWrap(height, tileHeight);
}

void TiledMap::loadProperties(pugi::xml_node map) {
    for (auto set : map.children("properties")) properties->extend(set);
    auto noLoad = properties->get("noload");
    if (!noLoad) return;
    std::string names = *noLoad;
    // Semicolons and bars count as commas, so "a; b|c" becomes "a, b,c" and, once split and
    // trimmed, the names a, b and c.
    std::replace_if(
        names.begin(), names.end(), [](char c) { return c == ';' || c == '|'; }, ',');
    for (const auto& piece : lang::strings::split(names, ',')) noLoadHash.insert(lang::strings::trim(piece));
}

void TiledMap::loadTilesets(pugi::xml_node map) {
    for (auto element : map.children("tileset")) {
        // The name is tested before the tileset is constructed, so a skipped one is never read.
        if (noLoadHash.count(TiledXml::textOr(element, "name", "")) != 0) continue;
        auto tileset = lang::make<TiledTileSet>(element, rootPath);
        // When two tilesets share a name, the map keeps the later one while tilesetArray keeps
        // both.
        tilesets[tileset->name] = tileset;
        tilesetArray.push_back(tileset);
    }
}

void TiledMap::loadLayers(pugi::xml_node map) {
    for (auto element : map.children()) {
        if (element.type() != pugi::node_element) continue;
        // Elements without a name go on to makeLayer, which returns null for those that are not
        // layers, such as "properties" and "tileset".
        if (auto name = element.attribute("name"); name && noLoadHash.count(name.value()) != 0) continue;
        auto layer = makeLayer(element);
        if (!layer) continue;
        layers.push_back(layer);
        // As with tilesets, a later namesake takes over the lookup while both stay in layers.
        layerMap[layer->name] = layer;
    }
}

std::shared_ptr<TiledLayer> TiledMap::makeLayer(pugi::xml_node element) {
    // Lowering the case lets "ImageLayer" match as well as "imagelayer".
    std::string kind = lower(element.name());
    if (kind == "imagelayer") return lang::make<TiledImageLayer>(element, this);
    if (kind == "layer") return lang::make<TiledTileLayer>(element, this);
    if (kind == "objectgroup") return lang::make<TiledObjectLayer>(element, this);
    return nullptr;
}

std::shared_ptr<TiledLayer> TiledMap::getLayer(const std::string& name) const {
    auto found = layerMap.find(name);
    return found == layerMap.end() ? nullptr : found->second;
}

std::shared_ptr<TiledTileSet> TiledMap::getTileSet(const std::string& name) const {
    auto found = tilesets.find(name);
    return found == tilesets.end() ? nullptr : found->second;
}

std::shared_ptr<TiledTileSet> TiledMap::getGidOwner(int32_t gid) const {
    // If id ranges overlap, the tileset whose name sorts first wins. A tileset replaced by a
    // namesake is not searched, though it is still in tilesetArray.
    for (const auto& [name, tileset] : tilesets) {
        if (tileset->hasGid(gid)) return tileset;
    }
    return nullptr;
}

}  // namespace arc
