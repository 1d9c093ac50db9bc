/*
 * Checks how a tile layer turns its data element, in base64, zlib-packed base64 or CSV, into tile
 * ids and tile objects. Most tests build a one-layer map through layerOf or base64Layer and call
 * get_tileArray, which decodes on first use and fills tiles alongside the returned ids. Ids are
 * looked up in the map's tilesets, so the map has to outlive the decode. Bad cell data fails in
 * that call, whereas a missing layer attribute or data element fails during loadMap.
 */
#include <gtest/gtest.h>

#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledTile.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"

using namespace arc;
using namespace tiledtest;

namespace {

// The flags take the three highest bits of a stored cell, so an id combined with them must stay
// below 0x20000000. 17 | H is 0x80000011, which is negative as int32_t.
constexpr uint32_t H = 0x80000000u;
constexpr uint32_t V = 0x40000000u;
constexpr uint32_t D = 0x20000000u;

/// The tile layer "Main" of a 4 x 2 map with the game's tileset (ids 1 to 48).
std::shared_ptr<TiledTileLayer> layerOf(const std::string& dataAttributes, const std::string& content, int width = 4,
                                        int height = 2) {
    static std::shared_ptr<TiledMap> keep;  // layers point back at their map
    // Replacing keep lets go of the previous call's map, so finish with one layer before asking
    // for the next.
    keep = loadMap(mapText(kTileset + layerText(dataAttributes, content, width, height)));
    return std::dynamic_pointer_cast<TiledTileLayer>(keep->getLayer("Main"));
}

std::shared_ptr<TiledTileLayer> base64Layer(const std::vector<uint32_t>& ids) {
    return layerOf(R"(encoding="base64")", base64Of(bytesOf(ids)));
}

}  // namespace

TEST(TiledTileLayerTest, Base64CellsAreResolvedAgainstTheTilesets) {
    // The tileset owns ids 1 to 48, so 49 comes back as 0 with an empty entry in tiles, just like
    // a stored 0. Flag bits are gone from the id list but stay in tileID.
    auto layer = base64Layer({16, 17 | H, 0, 49, 48, 1, 2 | V, 3});
    EXPECT_EQ(layer->get_tileArray(), (std::vector<int32_t>{16, 17, 0, 0, 48, 1, 2, 3}));
    ASSERT_EQ(layer->tiles.size(), 8u);
    auto flipped = layer->tiles[1];
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->tileID, int32_t(17 | H));
    EXPECT_EQ(flipped->tilesetID, 17);
    EXPECT_TRUE(flipped->isFlipHorizontally);
    EXPECT_FALSE(flipped->isFlipVertically);
    EXPECT_EQ(flipped->rotate, TiledTile::ROTATE_0);
    EXPECT_FALSE(layer->tiles[2]);
    EXPECT_FALSE(layer->tiles[3]);
    EXPECT_TRUE(layer->tiles[6]->isFlipVertically);
}

TEST(TiledTileLayerTest, FlagBitsGiveFlipsAndRotation) {
    struct Case {
        uint32_t flags;
        bool     horizontal, vertical;
        int32_t  rotate;
    };
    // D changes what H and V mean, so the flips can't be read straight from their bits: D | H is a
    // 90 degree turn without a flip, and D alone is a vertical flip with a 270 degree turn.
    const Case cases[] = {
        {0, false, false, TiledTile::ROTATE_0},          {H | V, true, true, TiledTile::ROTATE_0},
        {D | H | V, true, false, TiledTile::ROTATE_270}, {D | H, false, false, TiledTile::ROTATE_90},
        {D | V, false, false, TiledTile::ROTATE_270},    {D, false, true, TiledTile::ROTATE_270},
    };
    for (const auto& c : cases) {
        auto tile = lang::make<TiledTile>(int32_t(5 | c.flags));
        EXPECT_EQ(tile->tilesetID, 5) << c.flags;
        EXPECT_EQ(tile->resolveTilesetID(), 5) << c.flags;
        EXPECT_EQ(tile->isFlipHorizontally, c.horizontal) << c.flags;
        EXPECT_EQ(tile->isFlipVertically, c.vertical) << c.flags;
        EXPECT_EQ(tile->rotate, c.rotate) << c.flags;
    }
}

TEST(TiledTileLayerTest, ZlibDataIsInflated) {
    auto bytes = bytesOf({1, 2, 3, 4, 5, 6, 7, 8});
    auto layer = layerOf(R"(encoding="base64" compression="zlib")", base64Of(zlibOf(bytes)));
    EXPECT_EQ(layer->get_tileArray(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Asked for after the ids were decoded, the raw bytes still come inflated and with position 0,
    // ready to be read from the start.
    auto raw = layer->getByteArrayData();
    EXPECT_EQ(raw->data, bytes);
    EXPECT_EQ(raw->position, 0u);
}

TEST(TiledTileLayerTest, RefusedDataFailsWithItsText) {
    const std::vector<uint32_t> eight = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string           good = base64Of(bytesOf(eight));
    std::vector<uint8_t>        longer = bytesOf(eight);
    longer.resize(longer.size() + 4096);
    // Each string holds the attributes, a '>' and the content. {1, 0, 0, 0, 2} is 5 bytes and so
    // no whole number of 4-byte cells. The rows refused as base64 have characters outside the
    // alphabet, padding in the middle, three pads, or a stray character after complete groups.
    const std::pair<std::string, std::string> cases[] = {
        {R"(encoding="base64" compression="gzip">)" + good, "TiledLayer - data compression type not supported!"},
        {R"(encoding="base64" compression="zlib">)" + good, "There was an error decompressing the data."},
        // inflates past the layer's 32 bytes: refused before it can grow
        {R"(encoding="base64" compression="zlib">)" + base64Of(zlibOf(longer)),
         "There was an error decompressing the data."},
        {R"(encoding="base64">)" + base64Of(bytesOf({1, 2, 3})),
         "TiledLayer - data does not hold width x height tiles"},
        {R"(encoding="base64">)" + base64Of({1, 0, 0, 0, 2}), "TiledLayer - data does not hold width x height tiles"},
        {R"(encoding="csv">1,2,3,4,5,6,7)", "TiledLayer - data does not hold width x height tiles"},
        {R"(encoding="csv">1,2,3,4,5,6,7,8,9)", "TiledLayer - data does not hold width x height tiles"},
        {R"(encoding="base64">)" + good + "!", "TiledLayer - data is not valid base64"},
        {R"(encoding="base64">)" + good.substr(0, 20) + "-" + good.substr(20), "TiledLayer - data is not valid base64"},
        {R"(encoding="base64">AAA=AAAA)", "TiledLayer - data is not valid base64"},
        {R"(encoding="base64">A===)", "TiledLayer - data is not valid base64"},
        {R"(encoding="base64">)" + good + "A", "TiledLayer - data is not valid base64"},
        {R"(encoding="xml">)" + good, "Must use base64 encoding in order to get tileArray data."},
        {">" + good, "data is missing attribute encoding"},
        {R"(encoding="base64">)", "data does not have data"},
        {R"(encoding="base64"><tile gid="1"/>)", "data does not only have data"},
    };
    for (const auto& [data, message] : cases) {
        // Cuts at the first '>', since the content can hold another, as in the row with a tile
        // element.
        auto split = data.find('>');
        // Stays outside failureOf because the map must load even when its cells can't be decoded.
        auto layer = layerOf(data.substr(0, split), data.substr(split + 1));
        EXPECT_EQ(failureOf([&] { layer->get_tileArray(); }), message) << data;
    }
}

TEST(TiledTileLayerTest, FailedDecodeKeepsNothing) {
    const std::pair<std::string, std::string> seven[] = {
        {R"(encoding="base64")", base64Of(bytesOf({1, 2, 3, 4, 5, 6, 7}))}, {R"(encoding="csv")", "1,2,3,4,5,6,7"}};
    for (const auto& [encoding, data] : seven) {
        auto layer = layerOf(encoding, data);
        EXPECT_EQ(failureOf([&] { layer->get_tileArray(); }), "TiledLayer - data does not hold width x height tiles");
        // The second call must fail too. If the first had kept its seven ids, they would now be
        // returned as a complete layer.
        EXPECT_EQ(failureOf([&] { layer->get_tileArray(); }), "TiledLayer - data does not hold width x height tiles");
        EXPECT_TRUE(layer->tiles.empty());
    }
}

TEST(TiledTileLayerTest, Base64SkipsWhiteSpaceAnywhere) {
    std::string text = base64Of(bytesOf({1, 2, 3, 4, 5, 6, 7, 8}));
    // The 44 characters are cut after 5 and after 35, neither a multiple of four, so white space
    // also falls inside the four-character groups.
    std::string spaced = "\n \t" + text.substr(0, 5) + "\t\r\n" + text.substr(5, 30) + " " + text.substr(35) + "\n  ";
    EXPECT_EQ(layerOf(R"(encoding="base64")", spaced)->get_tileArray(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(TiledTileLayerTest, Base64PaddingSuppressesBytes) {
    // Four characters carry three bytes and each = takes one away, so no pad gives 3 bytes, one
    // gives 2 and two give 1.
    EXPECT_EQ(TiledTileLayer::base64ToByteArray("TWFu")->data, (std::vector<uint8_t>{'M', 'a', 'n'}));
    EXPECT_EQ(TiledTileLayer::base64ToByteArray("TWE=")->data, (std::vector<uint8_t>{'M', 'a'}));
    EXPECT_EQ(TiledTileLayer::base64ToByteArray("TQ==")->data, (std::vector<uint8_t>{'M'}));
    // + is 62 and / is 63, so the bits 111110 111111 111110 111111 regroup into 0xFB 0xFF 0xBF.
    EXPECT_EQ(TiledTileLayer::base64ToByteArray("+/+/")->data, (std::vector<uint8_t>{0xFB, 0xFF, 0xBF}));
    EXPECT_TRUE(TiledTileLayer::base64ToByteArray("")->data.empty());
}

TEST(TiledTileLayerTest, CsvCellsAreResolvedOnEitherLineBreak) {
    for (const char* lineBreak : {"\n", "\r\n"}) {
        // 2147483649 is tile 1 flipped, as an editor writes it; -2147483647 the same value written signed; values
        // past 32 bits clamp to ids no tileset owns.
        std::string text = std::string(lineBreak) + "1,2,0x3,4," + lineBreak + "x,2147483649,-2147483647,99999999999" +
                           lineBreak + "  ";
        auto layer = layerOf(R"(encoding="csv")", text);
        // 0x3 is read as hexadecimal, and x, which is no number, gives 0. 2147483649 is 0x80000001
        // and -2147483647 has the same 32 bits, so both leave id 1. The comma before a line break
        // adds no extra cell.
        EXPECT_EQ(layer->get_tileArray(), (std::vector<int32_t>{1, 2, 3, 4, 0, 1, 1, 0}));
        ASSERT_EQ(layer->tiles.size(), 8u);
        EXPECT_FALSE(layer->tiles[4]);
        ASSERT_TRUE(layer->tiles[5]);
        EXPECT_EQ(layer->tiles[5]->tileID, int32_t(1 | H));
        EXPECT_TRUE(layer->tiles[5]->isFlipHorizontally);
        EXPECT_EQ(layer->tiles[6]->tileID, int32_t(1 | H));
        EXPECT_FALSE(layer->tiles[7]);
        // XML reading turns every line break into "\n"
        EXPECT_EQ(layer->get_csvData(), "1,2,0x3,4,\nx,2147483649,-2147483647,99999999999\n  ");
    }
}

TEST(TiledTileLayerTest, ACsvLayerReadsTheSameIdsAndTilesAsTheSameLayerInBase64) {
    const std::vector<uint32_t> stored = {1 | H, 2 | V, 3 | D, 17 | H | V | D, 0, 49 | H, 48 | D | V, 16};
    std::string                 csv;
    for (size_t i = 0; i < stored.size(); ++i) csv += (i == 4 ? ",\n" : i ? "," : "") + std::to_string(stored[i]);
    auto map = loadMap(mapText(kTileset + R"(<layer name="Csv" width="4" height="2"><data encoding="csv">
)" + csv + R"(
</data></layer><layer name="Base64" width="4" height="2"><data encoding="base64">)" +
                               base64Of(bytesOf(stored)) + "</data></layer>"));
    auto fromCsv = std::dynamic_pointer_cast<TiledTileLayer>(map->getLayer("Csv"));
    auto fromBase64 = std::dynamic_pointer_cast<TiledTileLayer>(map->getLayer("Base64"));
    EXPECT_EQ(fromCsv->get_tileArray(), (std::vector<int32_t>{1, 2, 3, 17, 0, 0, 48, 16}));
    EXPECT_EQ(fromBase64->get_tileArray(), fromCsv->get_tileArray());
    ASSERT_EQ(fromCsv->tiles.size(), stored.size());
    ASSERT_EQ(fromBase64->tiles.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const auto& a = fromCsv->tiles[i];
        const auto& b = fromBase64->tiles[i];
        ASSERT_EQ(bool(a), bool(b)) << i;
        // Cells 4 and 5 hold 0 and 49 | H, which have no tile; past this point both a and b are
        // set.
        if (!a) continue;
        EXPECT_EQ(a->tileID, int32_t(stored[i])) << i;
        EXPECT_EQ(a->tileID, b->tileID) << i;
        EXPECT_EQ(a->isFlipHorizontally, b->isFlipHorizontally) << i;
        EXPECT_EQ(a->isFlipVertically, b->isFlipVertically) << i;
        EXPECT_EQ(a->rotate, b->rotate) << i;
    }
}

TEST(TiledTileLayerTest, CsvInsideCdataIsRead) {
    auto layer = layerOf(R"(encoding="csv")", "\n <![CDATA[1,2,3,4,\n5,6,7,8]]>\n ");
    EXPECT_EQ(layer->get_tileArray(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(TiledTileLayerTest, EncodingIsReadEachTimeAndIdsOnce) {
    auto layer = base64Layer({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(layer->get_encoding(), "base64");
    EXPECT_EQ(layer->get_encoding(), "base64");
    // The same address twice shows that the ids are kept, and tiles staying at 8 shows that the
    // cells were not resolved again.
    const auto* first = &layer->get_tileArray();
    EXPECT_EQ(&layer->get_tileArray(), first);
    EXPECT_EQ(layer->tiles.size(), 8u);
    EXPECT_EQ(failureOf([&] { layer->get_csvData(); }), "Must use CSV encoding in order to get CSV data.");
    // resolveTile is no plain lookup: it also appends to tiles, which then holds more entries than
    // the layer has cells.
    EXPECT_EQ(layer->resolveTile(9), 9);
    EXPECT_EQ(layer->tiles.size(), 9u);
}

TEST(TiledTileLayerTest, LayerElementFailuresAndFields) {
    // The data holds one cell where 4 x 2 needs 8, which passes because nothing decodes it here.
    // The position is cut to whole numbers, so 3.7 becomes 3.
    auto map = loadMap(mapText(R"(<layer name="L" x="2" y="3.7" width="4" height="2"><data encoding="csv">0</data>
      </layer>)"));
    auto layer = std::dynamic_pointer_cast<TiledTileLayer>(map->getLayer("L"));
    EXPECT_EQ(layer->type, TiledLayerType::TILE);
    EXPECT_EQ(layer->x, 2);
    EXPECT_EQ(layer->y, 3);
    EXPECT_EQ(std::string(layer->xmlData.name()), "data");
    const std::pair<const char*, const char*> cases[] = {
        {R"(<layer name="L" width="4" height="2"/>)", "Error loading TiledLayer level data"},
        {R"(<layer name="L" height="2"><data/></layer>)", "layer is missing attribute width"},
        {R"(<layer name="L" width="4"><data/></layer>)", "layer is missing attribute height"},
        {R"(<layer width="4" height="2"><data/></layer>)", "layer is missing attribute name"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(failureOf([&] { loadMap(mapText(text)); }), message) << text;
}
