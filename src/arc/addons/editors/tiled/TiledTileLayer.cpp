/*
 * Decodes a tile layer's data element into plain global ids plus one tile record per cell.
 * `construct` only locates the data; the first `get_tileArray` call picks the CSV or base64 path,
 * and both yield raw 32-bit values that must match the layer's cell count. Each value then goes
 * through `resolveInto`, which asks the map's tilesets for an owner, so the tilesets have to be
 * loaded before that first read. The resulting ids are cached, so tilesets added later do not
 * change them.
 */
#include "arc/addons/editors/tiled/TiledTileLayer.h"

#include <array>
#include <cstring>
#include <limits>

#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/addons/editors/tiled/TiledTile.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/addons/editors/tiled/TiledXml.h"
#include "dais/utils/ByteArray.h"
#include "lang/Error.h"
#include "lang/Strings.h"

namespace arc {

namespace {

// The marks lie above the sextets 0..63, so the table holds bytes without sign.
constexpr uint8_t kPadding = 64;
constexpr uint8_t kNotBase64 = 0xFF;
constexpr uint8_t kWhiteSpace = 0xFE;

std::array<uint8_t, 256> base64Table() {
    std::array<uint8_t, 256> table;
    table.fill(kNotBase64);
    // Index 64 is included so that '=' maps to `kPadding`; 'A' maps to 0 and '/' to 63.
    for (int i = 0; i <= kPadding; ++i) table[static_cast<uint8_t>(TiledTileLayer::BASE64_CHARS[i])] = uint8_t(i);
    for (char c : {' ', '\t', '\n', '\r'}) table[static_cast<uint8_t>(c)] = kWhiteSpace;
    return table;
}

[[noreturn]] void notBase64() {
    throw lang::Error("TiledLayer - data is not valid base64");
}

std::vector<std::string> splitLines(const std::string& text) {
    // One kind of line break is used per text: as soon as a "\r\n" occurs, a lone '\n' no longer
    // ends a line.
    if (text.find("\r\n") == std::string::npos) return lang::strings::split(text, '\n');
    std::vector<std::string> lines;
    size_t                   start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    // The text after the last break is a line too, even when it is empty.
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

void TiledTileLayer::construct(pugi::xml_node element, TiledMap* owner) {
    TiledLayer::construct(element, owner);
    type = TiledLayerType::TILE;
    x = TiledXml::intOr(element, "x", 0);
    y = TiledXml::intOr(element, "y", 0);
    width = TiledXml::intAttribute(element, "width");
    height = TiledXml::intAttribute(element, "height");
    tiles.clear();
    xmlData = element.child("data");
    if (!xmlData) throw lang::Error("Error loading TiledLayer level data");
}

std::string TiledTileLayer::get_encoding() const {
    return TiledXml::attribute(xmlData, "encoding");
}

const std::string& TiledTileLayer::get_csvData() {
    if (!_csvData) {
        // The encoding is checked only until the text is cached; later calls return the kept copy
        // directly.
        if (get_encoding() != "csv") throw lang::Error("Must use CSV encoding in order to get CSV data.");
        std::string text = TiledXml::innerText(xmlData);
        size_t      start = text.find_first_not_of(" \t\r\n");
        _csvData = start == std::string::npos ? std::string() : text.substr(start);
    }
    return *_csvData;
}

std::vector<int32_t>& TiledTileLayer::get_tileArray() {
    if (!_tileArray) {
        // Both encodings store the same values, flag bits included, so they resolve alike.
        std::vector<uint32_t>                   stored = get_encoding() == "csv" ? csvValues() : base64Values();
        // Tiles are gathered in a local list and appended to `tiles` only once every value is
        // resolved, so an exception on the way leaves `tiles` unchanged.
        std::vector<std::shared_ptr<TiledTile>> decoded;
        std::vector<int32_t>                    ids;
        ids.reserve(stored.size());
        for (uint32_t value : stored) ids.push_back(resolveInto(value, decoded));
        tiles.insert(tiles.end(), decoded.begin(), decoded.end());
        _tileArray = std::move(ids);
    }
    return *_tileArray;
}

std::vector<uint32_t> TiledTileLayer::csvValues() {
    std::vector<uint32_t> values;
    for (const auto& line : splitLines(get_csvData())) {
        for (const auto& cell : lang::strings::split(line, ',')) {
            // A cell of white space only is the line break before the closing tag, not a tile.
            std::string trimmed = lang::strings::trim(cell);
            // A comma at the end of a row also leaves an empty cell: "1,2,\r\n3,4" gives the four
            // values 1, 2, 3, 4. An empty cell between two commas is dropped as well, and the
            // count check below then finds one value too few.
            if (!trimmed.empty()) values.push_back(TiledXml::parseStored(trimmed));
        }
    }
    checkCount(values.size());
    return values;
}

std::vector<uint32_t> TiledTileLayer::base64Values() const {
    auto bytes = getByteArrayData();
    // Each cell takes four bytes, so a remainder means a cut-off value. This is checked first
    // because the division in the next check would round it away.
    if (bytes->get_length() % 4 != 0) throw lang::Error("TiledLayer - data does not hold width x height tiles");
    checkCount(bytes->get_length() / 4);
    std::vector<uint32_t> values;
    values.reserve(bytes->get_length() / 4);
    while (bytes->get_bytesAvailable() > 0) values.push_back(bytes->readUnsignedInt());
    return values;
}

void TiledTileLayer::checkCount(size_t count) const {
    if (int64_t(count) != cellCount()) throw lang::Error("TiledLayer - data does not hold width x height tiles");
}

std::shared_ptr<dais::ByteArray> TiledTileLayer::getByteArrayData() const {
    if (get_encoding() != "base64") throw lang::Error("Must use base64 encoding in order to get tileArray data.");
    auto bytes = base64ToByteArray(TiledXml::innerText(xmlData));
    if (auto compression = xmlData.attribute("compression")) {
        if (std::strcmp(compression.value(), "zlib") != 0) {
            throw lang::Error("TiledLayer - data compression type not supported!");
        }
        // Never inflate past what the layer can hold: a small document must not unpack into gigabytes.
        int64_t limit = cellCount() * 4;
        // A negative width or height can make the product negative, which would turn into a huge
        // limit when cast to unsigned. For a normal 10 x 10 layer the limit is 400 bytes.
        if (limit < 0) limit = 0;
        bytes->uncompress(static_cast<uint32_t>(std::min<int64_t>(limit, std::numeric_limits<uint32_t>::max())));
    }
    // Cells are stored with the low byte first, so the bytes 1, 0, 0, 0 are read by `base64Values`
    // as id 1.
    bytes->endian = dais::Endian::LITTLE_ENDIAN_;
    bytes->position = 0;
    return bytes;
}

std::shared_ptr<dais::ByteArray> TiledTileLayer::base64ToByteArray(const std::string& text) {
    static const std::array<uint8_t, 256> table = base64Table();
    auto                                  bytes = lang::make<dais::ByteArray>();
    // Four characters carry three bytes; white space and padding make this a slight overestimate.
    bytes->data.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int      count = 0;
    int      padding = 0;
    for (char c : text) {
        uint8_t value = table[static_cast<uint8_t>(c)];
        if (value == kWhiteSpace) continue;
        // Once padding has been seen only more padding may follow, so no data can come after it.
        if (value == kNotBase64 || (padding > 0 && value != kPadding)) notBase64();
        if (value == kPadding) {
            // One output byte needs two sextets, so '=' can stand only in the third or fourth
            // place of a group. This also refuses a new group that starts with '=' after a padded
            // one.
            if (count < 2) notBase64();
            ++padding;
            value = 0;
        }
        // Each sextet is shifted in from the right: "AQAA" is 0, 16, 0, 0, making 0x010000 and the
        // bytes 1, 0, 0.
        group = group << 6 | uint32_t(value);
        if (++count < 4) continue;
        const uint8_t out[3] = {uint8_t(group >> 16), uint8_t(group >> 8), uint8_t(group)};
        // Each '=' drops one byte from the end: "AA==" has two and adds a single byte.
        bytes->data.insert(bytes->data.end(), out, out + 3 - padding);
        group = 0;
        count = 0;
    }
    if (count != 0) notBase64();
    bytes->position = 0;
    return bytes;
}

int32_t TiledTileLayer::resolveTile(uint32_t stored) {
    return resolveInto(stored, tiles);
}

// Appends exactly one entry to `decoded` per call, null when no tileset owns the id, so the
// entries of one decoding run line up with its ids. A stored 0x80000003 is looked up and returned
// as 3, while the tile record keeps the flip flag.
int32_t TiledTileLayer::resolveInto(uint32_t stored, std::vector<std::shared_ptr<TiledTile>>& decoded) const {
    auto tile = lang::make<TiledTile>(static_cast<int32_t>(stored));
    for (const auto& [name, tileset] : map->tilesets) {
        if (tileset->hasGid(tile->tilesetID)) {
            decoded.push_back(tile);
            return tile->tilesetID;
        }
    }
    decoded.push_back(nullptr);
    return 0;
}

}  // namespace arc
