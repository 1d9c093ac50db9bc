/*
 * Loads a tileset from an element of a level document or from the bytes of a tileset document,
 * then answers lookups by local or global id. Both constructors end in `load`, which follows at
 * most one external source, reads the shared image or the per-tile images, and fills the per-tile
 * tables through `readTile`. A global id is `firstGID` plus the local id, and the ByGid methods
 * subtract it before they look up. The grid size worked out at the end of `load` is what `hasGid`
 * and `getRect` rely on.
 */
#include "arc/addons/editors/tiled/TiledTileSet.h"

#include <vector>

#include "arc/addons/editors/tiled/TiledImageTile.h"
#include "arc/addons/editors/tiled/TiledObject.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"
#include "arc/addons/editors/tiled/TiledXml.h"
#include "dais/utils/Assets.h"
#include "dais/utils/ByteArray.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/Strings.h"

namespace arc {

namespace {

/// The length of the id's library prefix ("lib:"): up to its first ":" when no folder comes before it.
size_t libraryPrefixLength(const std::string& id) {
    size_t colon = id.find(':');
    // "lib:img/a.png" gives 4 and "img/a:b.png" gives 0. Without any slash the search returns
    // npos, which is greater than every position, so the colon still counts.
    return colon != std::string::npos && id.find_first_of("/\\") > colon ? colon + 1 : 0;
}

template <class Table>
typename Table::mapped_type lookup(const Table& table, int32_t id) {
    auto found = table.find(id);
    return found == table.end() ? nullptr : found->second;
}

}  // namespace

void TiledTileSet::construct(pugi::xml_node element, const std::string& rootPath) {
    if (!element) throw lang::Error("Unknown TMX tileset format");
    load(element, rootPath);
}

void TiledTileSet::construct(const dais::ByteArray& bytes, const std::string& rootPath) {
    // The parsed document is kept as a member because collision objects hold nodes that point into
    // it.
    _document = TiledXml::parse(bytes.toString());
    load(TiledXml::child(*_document, "tileset"), rootPath);
}

void TiledTileSet::load(pugi::xml_node element, const std::string& rootPath) {
    // Read before `element` may be switched to the external document, so the first id comes from
    // the element that refers to it.
    firstGID = TiledXml::intOr(element, "firstgid", 1);
    if (TiledXml::hasAttribute(element, "source")) {
        std::string path = resolvePath(rootPath, element.attribute("source").value());
        auto        text = dais::Assets::exists(path) ? dais::Assets::getText(path) : std::nullopt;
        if (!text) throw lang::Error("Invalid TSX tileset path: " + path);
        _document = TiledXml::parse(*text);
        element = TiledXml::child(*_document, "tileset");
    }
    // After the switch this refuses an external tileset that itself points to another source, so
    // references never chain.
    if (TiledXml::hasAttribute(element, "source")) throw lang::Error("TMX tileset misses source image or tiles");
    pugi::xml_node image = element.child("image");
    if (image) {
        imageSource = TiledXml::attribute(image, "source");
    } else {
        image = TiledXml::child(element, "tile");
        // Creating the table, even while empty, marks a tileset with one image per tile; with a
        // shared image it stays unset and `getImageSource` returns null.
        tileImagesSources.emplace();
        for (auto tile : element.children("tile")) {
            if (!TiledXml::hasAttribute(tile, "id")) continue;
            auto    imageTile = lang::make<TiledImageTile>(tile);
            int32_t id = TiledXml::intAttribute(tile, "id");
            if (id >= 0) (*tileImagesSources)[id] = imageTile;
        }
    }
    name = TiledXml::attribute(element, "name");
    int32_t imageWidth = TiledXml::intOr(image, "width", 0);
    int32_t imageHeight = TiledXml::intOr(image, "height", 0);
    tileWidth = TiledXml::intOr(element, "tilewidth", tileWidth);
    tileHeight = TiledXml::intOr(element, "tileheight", tileHeight);
    spacing = TiledXml::intOr(element, "spacing", spacing);
    margin = TiledXml::intOr(element, "margin", margin);
    properties = lang::make<TiledPropertySet>();
    for (auto set : element.children("properties")) properties->extend(set);
    readTiles(element);
    // Guards the divisions against zero. A 256 x 128 image with 32 x 32 tiles gives 4 rows, 8
    // columns and 32 tiles.
    if (tileWidth > 0 && tileHeight > 0) {
        numRows = imageHeight / tileHeight;
        numCols = imageWidth / tileWidth;
        numTiles = lang::num::mulWrap(numRows, numCols);
    }
}

void TiledTileSet::readTiles(pugi::xml_node element) {
    for (auto tile : element.children("tile")) {
        if (!TiledXml::hasAttribute(tile, "id")) continue;
        int32_t id = TiledXml::intAttribute(tile, "id");
        if (id >= 0) readTile(tile, id);
    }
}

void TiledTileSet::readTile(pugi::xml_node tile, int32_t id) {
    if (auto type = tile.attribute("type")) tileTypes[id] = type.value();
    if (auto probability = tile.attribute("probability")) {
        tileProbabilities[id] = TiledXml::parseNumber(probability.value());
    }
    auto set = lang::make<TiledTilePropertySet>(id);
    // A repeated tile id replaces the whole earlier set, while its entry in `tileTypes` or
    // `tileProbabilities` stays unless the later element writes that attribute again.
    tileProps[id] = set;
    // Stored before the element's own properties are added, so a property named "id" overrides it.
    set->keys["id"] = lang::num::formatInt(id);
    for (auto group : tile.children("properties")) set->extend(group);
    if (auto animation = tile.child("animation")) {
        for (auto frame : animation.children("frame")) {
            int32_t frameTile = TiledXml::intAttribute(frame, "tileid");
            set->addAnimationFrame(frameTile, TiledXml::parseNumber(TiledXml::attribute(frame, "duration")));
        }
    }
    if (auto group = tile.child("objectgroup")) {
        // Without a layer these objects get no default type and no `shared` properties.
        for (auto object : group.children("object")) set->addTileObject(lang::make<TiledObject>(object, nullptr));
    }
}

bool TiledTileSet::hasGid(int32_t gid) const {
    // The sum is taken in 64 bits so that a large `firstGID` cannot overflow. With `firstGID` 33
    // and 32 tiles, 33 to 64 belong here and 65 does not; with no tiles nothing does.
    return int64_t(firstGID) <= gid && int64_t(gid) < int64_t(firstGID) + numTiles;
}

// Gives only the tile's top left corner, with width and height left at 0; `numCols` must not be
// zero. With 8 columns of 32 x 32 tiles, id 10 is column 2, row 1, at (64, 32).
dais::Rectangle TiledTileSet::getRect(int32_t id) const {
    int32_t column = lang::num::mod(id, numCols);
    int64_t row = int64_t(id) / numCols;  // 64 bits: the lowest id over -1 columns does not fit 32
    return dais::Rectangle(double(column) * tileWidth, double(row) * tileHeight, 0, 0);
}

std::shared_ptr<TiledImageTile> TiledTileSet::getImageSource(int32_t id) const {
    return tileImagesSources ? lookup(*tileImagesSources, id) : nullptr;
}

std::shared_ptr<TiledImageTile> TiledTileSet::getImageSourceByGid(int32_t gid) const {
    // With `firstGID` 33, gid 35 becomes local id 2; subtracting in 64 bits avoids signed overflow
    // before the cast.
    return getImageSource(static_cast<int32_t>(int64_t(gid) - firstGID));
}

std::shared_ptr<TiledTilePropertySet> TiledTileSet::getProperties(int32_t id) const {
    return lookup(tileProps, id);
}

std::shared_ptr<TiledTilePropertySet> TiledTileSet::getPropertiesByGid(int32_t gid) const {
    return getProperties(static_cast<int32_t>(int64_t(gid) - firstGID));
}

std::string TiledTileSet::resolvePath(const std::string& rootPath, const std::string& source) {
    std::string joined = rootPath + source;
    for (char& c : joined) {
        if (c == '\\') c = '/';
    }
    // The prefix is set aside so that ".." cannot remove it: "lib:a/../b.tsx" becomes "lib:b.tsx".
    size_t                   prefix = libraryPrefixLength(joined);
    std::vector<std::string> kept;
    auto                     pieces = lang::strings::split(joined.substr(prefix), '/');
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        // An empty first or last piece stands for a leading or trailing slash and is kept, so an
        // absolute path stays absolute.
        bool               edge = i == 0 || i + 1 == pieces.size();
        if (piece == ".") continue;
        if (piece.empty() && !edge) continue;  // repeated slashes collapse
        // "assets/maps/" with "../tiles/a.tsx" becomes "assets/tiles/a.tsx". A ".." with no folder
        // left to remove, at the start, after another ".." or right after the root slash, is kept
        // as written.
        if (piece == ".." && !kept.empty() && kept.back() != ".." && !kept.back().empty()) {
            kept.pop_back();
            continue;
        }
        kept.push_back(piece);
    }
    std::string path = joined.substr(0, prefix);
    for (size_t i = 0; i < kept.size(); ++i) path += (i ? "/" : "") + kept[i];
    return path;
}

// The result can be put directly in front of a file name: "assets/maps/a.tmx" gives
// "assets/maps/", "lib:a.tmx" gives "lib:" and "a.tmx" gives an empty string.
std::string TiledTileSet::directoryOf(const std::string& assetPath) {
    size_t slash = assetPath.find_last_of("/\\");
    if (slash == std::string::npos) return assetPath.substr(0, libraryPrefixLength(assetPath));
    return assetPath.substr(0, slash) + "/";
}

}  // namespace arc
