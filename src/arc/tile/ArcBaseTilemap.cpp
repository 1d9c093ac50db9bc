/*
 * Keeps the cell values of a tilemap and answers questions about them: tile lookups, overlap tests
 * and paths. Each loader brings its input to one flat row-by-row vector with a width and height,
 * and loadMapHelper then checks the size, rewrites the values and calls the virtual steps for
 * graphics, tile objects and dimensions. The base versions of those steps throw, so a concrete map
 * has to supply them. Solidity is looked up in two hops, from a cell index to its value in `_data`
 * and from that value to the tile object whose collision flags count.
 */
#include "arc/tile/ArcBaseTilemap.h"

#include <algorithm>

// PCRE2 needs this before its header is included; 8 selects the functions that work on bytes,
// which fits std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/graphics/ArcAssets.h"
#include "arc/group/ArcGroupBase.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "arc/math/ArcRect.h"
#include "arc/tile/ArcTile.h"
#include "arc/util/ArcArrayUtil.h"
#include "arc/util/ArcStringUtil.h"
#include "dais/utils/Assets.h"
#include "lang/CallOut.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/Strings.h"

namespace arc {
namespace {

// Full auto-tiling masks: side bits up 1, right 4, down 16, left 64; a corner bit (2, 8, 32, 128) only with both
// of its sides.
constexpr bool isPossibleMask(int mask) {
    // Mask 7 (up, right and the corner between them) passes, while 2 or 3 fails because the corner
    // lacks a side.
    auto has = [mask](int bit) { return (mask & bit) != 0; };
    return (!has(2) || (has(1) && has(4))) && (!has(8) || (has(4) && has(16))) && (!has(32) || (has(16) && has(64))) &&
           (!has(128) || (has(64) && has(1)));
}

// Stores for each possible mask the distance to its rank among the possible ones, so mask minus
// entry is a gapless number. The masks 0, 1, 4, 5, 7 have ranks 0 to 4, which gives mask 7 the
// entry 3; impossible masks keep 0 and are not looked up.
constexpr std::array<int, 256> makeOffsetAutoTile() {
    std::array<int, 256> table{};
    int                  rank = 0;
    for (int mask = 0; mask < 256; ++mask) {
        if (isPossibleMask(mask)) table[mask] = mask - rank++;
    }
    return table;
}

// The rows of map text: split at line breaks with the blanks around them; empty rows dropped.
std::vector<std::string> splitRows(const std::string& text) {
    // The two-character break stands first among the alternatives, so "\r\n" is taken as one break
    // and not as two.
    static const char* pattern = "[ \\t]*((\\r\\n)|\\r|\\n)[ \\t]*";
    int                error = 0;
    PCRE2_SIZE         errorOffset = 0;
    auto*              code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error, &errorOffset, nullptr);
    auto*                    match = pcre2_match_data_create_from_pattern(code, nullptr);
    std::vector<std::string> rows;
    size_t                   start = 0;
    size_t                   from = 0;
    // The search starts at `from` while the row starts at `start`; a negative result means no
    // further break and ends the loop.
    while (from <= text.size() &&
           pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0, match, nullptr) >= 0) {
        PCRE2_SIZE* range = pcre2_get_ovector_pointer(match);
        rows.push_back(text.substr(start, range[0] - start));
        start = range[1];
        // Moves on by one after an empty match, so the loop would end even with a pattern that can
        // match nothing.
        from = range[1] > range[0] ? range[1] : range[1] + 1;
    }
    rows.push_back(text.substr(start));
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    // "1,2 \n\n3,4\n" splits into "1,2", "", "3,4" and "", and only the two filled rows remain.
    std::erase(rows, std::string());
    return rows;
}

// A cell of map text: decimal with optional blanks and sign, or hexadecimal after a leading "0x".
std::optional<int> parseCell(const std::string& cell) {
    // A cell with the hexadecimal prefix is never reported as invalid: if nothing can be parsed it
    // counts as 0, where a decimal cell gives null and makes the loader throw.
    if (cell.size() >= 2 && cell[0] == '0' && (cell[1] == 'x' || cell[1] == 'X'))
        return lang::num::parseInt(cell).value_or(0);
    return lang::num::parseInt(cell);
}

// Row and column count from 0, and rows dropped as empty are not counted; a cell missing from a
// short row is shown as "null".
std::string cellError(int row, int column, const std::optional<std::string>& cell) {
    return "String in row " + lang::num::formatInt(row) + ", column " + lang::num::formatInt(column) +
           " is not a valid integer: \"" + cell.value_or("null") + "\"";
}

}  // namespace

const std::array<int, 256> ArcBaseTilemap::offsetAutoTile = makeOffsetAutoTile();

void ArcBaseTilemap::construct() {
    ArcObject::construct(0, 0, 0, 0);
    // The overlap callbacks read this tag to test another map as a single object instead of
    // looking for group members.
    arcType = ArcType::TILEMAP;
    set_immovable(true);
    set_moves(false);
}

void ArcBaseTilemap::onDestroy() {
    // Gives up only this map's hold on the cells: a vector handed out by getData lives on with its
    // holder, while getTileByIndex now returns 0 and setTileByIndex false.
    _data = nullptr;
    ArcObject::onDestroy();
}

// --- the concrete map's side

void ArcBaseTilemap::updateTile(int) {
    // The argument is a tile value, not a cell index: setTileByIndex passes what the cell holds
    // after the write.
    throw lang::Error("updateTile must be implemented");
}

// loadMapHelper calls this after the last rewrite of the values, so an implementation sees the
// final numbers.
void ArcBaseTilemap::cacheGraphics(int, int, const ArcTilemapGraphic&) {
    throw lang::Error("cacheGraphics must be implemented");
}

void ArcBaseTilemap::initTileObjects() {
    throw lang::Error("initTileObjects must be implemented");
}

void ArcBaseTilemap::updateMap() {
    throw lang::Error("updateMap must be implemented");
}

void ArcBaseTilemap::computeDimensions() {
    throw lang::Error("computeDimensions must be implemented");
}

// Callers here take a negative index as outside the map, so an implementation has to signal a
// missed point that way.
int ArcBaseTilemap::getTileIndexByCoords(ArcPoint*) {
    throw lang::Error("getTileIndexByCoords must be implemented");
}

// Path finding keeps the returned points in a list, overwrites the two ends and puts dropped ones
// back, so each call has to give a separate point.
ArcPoint* ArcBaseTilemap::getTileCoordsByIndex(int, bool) {
    throw lang::Error("getTileCoordsByIndex must be implemented");
}

// raySimplifyPath reads true as a clear line between the first two points.
bool ArcBaseTilemap::ray(ArcPoint*, ArcPoint*, ArcPoint*, double) {
    throw lang::Error("ray must be implemented");
}

bool ArcBaseTilemap::overlapsWithCallback(ArcObject*, const PairCallback&, bool, ArcPoint*) {
    throw lang::Error("overlapsWithCallback must be implemented");
}

void ArcBaseTilemap::setDirty(bool) {
    throw lang::Error("setDirty must be implemented");
}

// --- loading

void ArcBaseTilemap::checkSize(size_t length, int widthInTiles, int heightInTiles) {
    // The sign tests come first because a negative int turns into a huge size_t; the product is
    // taken in size_t because 65536 x 65536 already overflows an int.
    if (widthInTiles >= 0 && heightInTiles >= 0 && length == size_t(widthInTiles) * size_t(heightInTiles)) return;
    throw lang::Error("Tile data of " + lang::num::formatInt(int(length)) + " values does not fit a map of " +
                      lang::num::formatInt(widthInTiles) + " x " + lang::num::formatInt(heightInTiles) + " tiles");
}

ArcBaseTilemap* ArcBaseTilemap::loadMapFromArray(const std::vector<int>& mapData, int width, int height,
                                                 const ArcTilemapGraphic& tileGraphic, int tileWidth, int tileHeight,
                                                 Autotile autoTile, int startingIndex, int drawIndex,
                                                 int collideIndex) {
    // Checked before any member changes, so an array of the wrong length leaves the loaded map as
    // it was.
    checkSize(mapData.size(), width, height);
    widthInTiles = width;
    heightInTiles = height;
    // Auto-tiling and remapping write into this vector, so the map works on a copy and the
    // caller's array keeps its values.
    _data = std::make_shared<std::vector<int>>(mapData);
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

ArcBaseTilemap* ArcBaseTilemap::loadMapFromCSV(const std::string& mapData, const ArcTilemapGraphic& tileGraphic,
                                               int tileWidth, int tileHeight, Autotile autoTile, int startingIndex,
                                               int drawIndex, int collideIndex) {
    std::string text = mapData;
    // The argument may be an asset name or the map text itself; it is taken as text only when no
    // asset of that name exists.
    if (dais::Assets::exists(text)) text = dais::Assets::getText(text).value_or("");
    _data = std::make_shared<std::vector<int>>();
    std::vector<std::string> rows = splitRows(text);
    heightInTiles = int(rows.size());
    widthInTiles = 0;
    for (int r = 0; r < heightInTiles; ++r) {
        std::string row = rows[r];
        // A comma closing the row adds no cell: "1,2,3," has three. Only one is removed, so
        // "1,2,," still ends in an empty cell.
        if (!row.empty() && row.back() == ',') row.pop_back();
        std::vector<std::string> cells = lang::strings::split(row, ',');
        // The first row fixes the width. With a width of 3, a later row "1,2" throws for column 2,
        // and in "1,2,3,4" the 4 is ignored.
        if (widthInTiles == 0) widthInTiles = int(cells.size());
        for (int c = 0; c < widthInTiles; ++c) {
            std::optional<std::string> cell;
            if (c < int(cells.size())) cell = cells[c];
            std::optional<int> value = cell ? parseCell(*cell) : std::nullopt;
            if (!value) throw lang::Error(cellError(r, c, cell));
            // Negative cells are stored as 0, so text using -1 for empty loads with those cells
            // empty for auto-tiling.
            _data->push_back(*value < 0 ? 0 : *value);
        }
    }
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

ArcBaseTilemap* ArcBaseTilemap::loadMapFromGraphic(const ArcGraphicSource& mapGraphic, bool invert, int scale,
                                                   std::optional<std::vector<uint32_t>> colorMap,
                                                   const ArcTilemapGraphic& tileGraphic, int tileWidth, int tileHeight,
                                                   Autotile autoTile, int startingIndex, int drawIndex,
                                                   int collideIndex) {
    // The picture is turned into map text first, so its cells go through the same row and number
    // checks as any other text.
    auto        bitmap = ArcAssets::resolveBitmapData(mapGraphic);
    std::string text = ArcStringUtil::bitmapToCSV(bitmap, invert, scale, colorMap ? &*colorMap : nullptr);
    return loadMapFromCSV(text, tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
}

ArcBaseTilemap* ArcBaseTilemap::loadMapFrom2DArray(const std::vector<std::vector<int>>& mapData,
                                                   const ArcTilemapGraphic& tileGraphic, int tileWidth, int tileHeight,
                                                   Autotile autoTile, int startingIndex, int drawIndex,
                                                   int collideIndex) {
    // No rows: an empty map.
    int              width = mapData.empty() ? 0 : int(mapData[0].size());
    std::vector<int> flat = ArcArrayUtil::flatten2DArray(mapData);
    return loadMapFromArray(flat, width, int(mapData.size()), tileGraphic, tileWidth, tileHeight, autoTile,
                            startingIndex, drawIndex, collideIndex);
}

void ArcBaseTilemap::loadMapHelper(const ArcTilemapGraphic& tileGraphic, int tileWidth, int tileHeight,
                                   Autotile autoTile, int startingIndex, int drawIndex, int collideIndex) {
    // The random source may destroy this map or make its owner drop it: a destroyed map loads no graphics.
    lang::CallOut guard(*this);
    if (!_data) _data = std::make_shared<std::vector<int>>();
    // The text loader has not compared the sizes itself; the array loader has, and passes here
    // again without effect.
    checkSize(_data->size(), widthInTiles, heightInTiles);
    // Has to be set before applyAutoTile, whose loop and bottom-edge test both read it.
    totalTiles = int(_data->size());
    // No mode given means no auto-tiling, and the caller's three indices then stay in force, with
    // a negative starting index raised to 0.
    auto_ = autoTile.value_or(ArcTilemapAutoTiling::OFF);
    _startingIndex = startingIndex > 0 ? startingIndex : 0;
    if (auto_ != ArcTilemapAutoTiling::OFF) {
        // Auto-tiled values start at 1, and every filled cell is drawn and collides.
        _startingIndex = 1;
        drawIndex = 1;
        collideIndex = 1;
    }
    _drawIndex = drawIndex;
    _collideIndex = collideIndex;
    // Each step reads what the one before wrote: custom mappings are looked up by auto-tiled
    // values, and random indices are compared with values already remapped.
    applyAutoTile();
    applyCustomRemap();
    randomizeIndices();
    if (guard.destroyed()) return;
    cacheGraphics(tileWidth, tileHeight, tileGraphic);
    postGraphicLoad();
}

void ArcBaseTilemap::postGraphicLoad() {
    initTileObjects();
    computeDimensions();
    updateMap();
}

ArcRect* ArcBaseTilemap::getBounds(ArcRect* bounds) {
    if (!bounds) bounds = ArcRect::get();
    return bounds->set(get_x(), get_y(), get_width(), get_height());
}

// --- value remapping

void ArcBaseTilemap::setCustomTileMappings(std::optional<std::vector<int>>              mappings,
                                           std::optional<std::vector<int>>              randomIndices,
                                           std::optional<std::vector<std::vector<int>>> randomChoices,
                                           RandomSource                                 randomLambda) {
    // Only stores the tables; they reach the cells in loadMapHelper, so a map that is already
    // loaded keeps its values until the next load.
    customTileRemap = std::move(mappings);
    _randomIndices = std::move(randomIndices);
    _randomChoices = std::move(randomChoices);
    _randomLambda = std::move(randomLambda);
    if (_randomIndices && (!_randomChoices || _randomChoices->empty())) {
        throw lang::Error(
            "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read "
            "documentation of 'setCustomTileMappings' function.");
    }
}

void ArcBaseTilemap::applyCustomRemap() {
    if (!customTileRemap || !_data) return;
    const std::vector<int>& table = *customTileRemap;
    for (int& value : *_data) {
        // With the table {0, 5, 7} a 1 becomes 5, a 2 becomes 7, a 3 lies past the end and stays,
        // and a negative value becomes 0. The cast keeps the comparison signed, so negative values
        // do get in here.
        if (value < int(table.size())) value = value < 0 ? 0 : table[value];
    }
}

void ArcBaseTilemap::randomizeIndices() {
    if (!_randomIndices || !_data) return;
    // A local copy stays valid even if a call to the source replaces or clears the member.
    RandomSource random = _randomLambda;
    if (!random) random = [] { return ArcG::random->float_(); };
    // The random source may destroy this map or make its owner drop it; the walk holds what it reads.
    lang::CallOut                                      guard(*this);
    const std::shared_ptr<std::vector<int>>            data = _data;
    const std::optional<std::vector<int>>              indices = _randomIndices;
    const std::optional<std::vector<std::vector<int>>> choices = _randomChoices;
    // Pairs the two tables entry by entry; surplus entries of the longer one are ignored, and
    // without choices no cell changes.
    const size_t                                       count = choices ? std::min(indices->size(), choices->size()) : 0;
    for (int& cell : *data) {
        // All entries are compared with the value from before, so a picked value is not replaced
        // again by a later entry. If an index is listed twice, both draw a number and the last
        // pick stays.
        int old = cell;
        int chosen = old;
        for (size_t j = 0; j < count; ++j) {
            if (old != (*indices)[j]) continue;
            const std::vector<int>& picks = (*choices)[j];
            // With three picks a draw of 0.5 gives 1.5 and so pick 1; a draw of 1.0 gives 3, which
            // is out of range and yields 0, as does an empty list.
            int                     k = lang::num::toInt(random() * double(picks.size()));
            // Leaves before this cell is written; the earlier cells keep their new values in the
            // vector held here.
            if (guard.destroyed()) return;
            chosen = k >= 0 && k < int(picks.size()) ? picks[k] : 0;
        }
        cell = chosen;
    }
}

// --- auto-tiling

void ArcBaseTilemap::applyAutoTile() {
    if (auto_ == ArcTilemapAutoTiling::OFF) return;
    // Works in place: a shaped cell holds at least 1, so the cells that follow still read it as
    // filled.
    for (int i = 0; i < totalTiles; ++i) autoTile(i);
}

bool ArcBaseTilemap::filledAt(int index) const {
    // An index outside the data reads as empty, but one step past the end of a row lands in the
    // next row. Callers therefore ask edgesOf first and let the map's edge count as filled.
    return index >= 0 && index < int(_data->size()) && (*_data)[index] > 0;
}

void ArcBaseTilemap::autoTile(int index) {
    // Empty cells stay 0 and take no shape; they matter only through their neighbours.
    if (!_data || index < 0 || index >= int(_data->size()) || (*_data)[index] == 0) return;
    if (auto_ == ArcTilemapAutoTiling::FULL) {
        autoTileFull(index);
        return;
    }
    int w = widthInTiles;
    auto [top, bottom, first, last] = edgesOf(index);
    // Up adds 1, right 2, down 4 and left 8. A cell filled above and to the right gets 3 and is
    // stored as 4; one with no filled neighbour becomes 1, a fully enclosed one 16.
    int sum = 0;
    if (top || filledAt(index - w)) sum += 1;
    if (last || filledAt(index + 1)) sum += 2;
    if (bottom || filledAt(index + w)) sum += 4;
    if (first || filledAt(index - 1)) sum += 8;
    // Only a cell closed on all four sides can show an inner corner. If both lower diagonals are
    // empty, the sum is first 1, then 8, and the cell is stored as 9.
    if (auto_ == ArcTilemapAutoTiling::ALT && sum == 15) {
        // An empty diagonal makes an inner corner; the last test that holds wins.
        if (!first && !bottom && !filledAt(index + w - 1)) sum = 1;
        if (!first && !top && !filledAt(index - w - 1)) sum = 2;
        if (!last && !top && !filledAt(index - w + 1)) sum = 4;
        if (!last && !bottom && !filledAt(index + w + 1)) sum = 8;
    }
    (*_data)[index] = sum + 1;
}

ArcBaseTilemap::Edges ArcBaseTilemap::edgesOf(int index) const {
    int column = lang::num::mod(index, widthInTiles);
    // In a map 4 wide and 3 high, index 4 is in the first column only: 4 - 4 is not below 0 and 4
    // + 4 is below 12. In a map one tile wide, each cell is both first and last.
    return {index - widthInTiles < 0, index + widthInTiles >= totalTiles, column == 0, column >= widthInTiles - 1};
}

void ArcBaseTilemap::autoTileFull(int index) {
    int w = widthInTiles;
    auto [top, bottom, first, last] = edgesOf(index);
    bool up = top || filledAt(index - w);
    // A diagonal beyond either of its two edges counts as filled, like the sides, so shapes run on
    // past the border.
    bool upRight = top || last || filledAt(index - w + 1);
    bool right = last || filledAt(index + 1);
    bool rightDown = last || bottom || filledAt(index + w + 1);
    bool down = bottom || filledAt(index + w);
    bool downLeft = bottom || first || filledAt(index + w - 1);
    bool left = first || filledAt(index - 1);
    bool leftUp = first || top || filledAt(index - w - 1);
    int  mask = (up ? 1 : 0) + (right ? 4 : 0) + (down ? 16 : 0) + (left ? 64 : 0);
    // A corner counts only between two filled sides, which keeps the mask among those the offset
    // table ranks. Up, right and their corner give 7, stored as 7 - 3 + 1 = 5; without the corner
    // it is 5, stored as 5 - 2 + 1 = 4. All eight neighbours give 255, stored as 47.
    if (upRight && up && right) mask += 2;
    if (rightDown && right && down) mask += 8;
    if (downLeft && down && left) mask += 32;
    if (leftUp && left && up) mask += 128;
    (*_data)[index] = mask - offsetAutoTile[mask] + 1;
}

// --- cells

ArcTile* ArcBaseTilemap::tileAt(int value) const {
    // A value without a tile object gives null, which the collision queries treat as no
    // collisions.
    if (value < 0 || value >= int(_tileObjects.size())) return nullptr;
    return _tileObjects[value].get();
}

int ArcBaseTilemap::getTile(int x, int y) const {
    // The wrapping arithmetic keeps huge coordinates from overflowing an int; an index that ends
    // up outside the data reads as 0.
    return getTileByIndex(lang::num::addWrap(lang::num::mulWrap(y, widthInTiles), x));
}

int ArcBaseTilemap::getTileByIndex(int index) const {
    if (!_data || index < 0 || index >= int(_data->size())) return 0;
    return (*_data)[index];
}

// Despite its name, `index` is a tile value: callers pass the content of a cell, not its position.
int ArcBaseTilemap::getTileCollisions(int index) const {
    ArcTile* tile = tileAt(index);
    return tile ? tile->get_allowCollisions() : 0;
}

std::optional<std::vector<int>> ArcBaseTilemap::getTileInstances(int index) const {
    std::vector<int> found;
    // Here too `index` is the value looked for, while the result lists cell positions; a value
    // that occurs nowhere gives null, not an empty list.
    int              cells = _data ? std::min(heightInTiles * widthInTiles, int(_data->size())) : 0;
    for (int i = 0; i < cells; ++i) {
        if ((*_data)[i] == index) found.push_back(i);
    }
    if (found.empty()) return std::nullopt;
    return found;
}

std::shared_ptr<std::vector<int>> ArcBaseTilemap::getData(bool simple) const {
    // The plain form returns the live vector, so writing to it changes the map without any redraw;
    // the simple form builds a new vector of 0 and 1.
    if (!simple || !_data) return _data;
    auto solid = std::make_shared<std::vector<int>>(_data->size(), 0);
    for (size_t i = 0; i < _data->size(); ++i) (*solid)[i] = getTileCollisions((*_data)[i]) > 0 ? 1 : 0;
    return solid;
}

bool ArcBaseTilemap::setTile(int x, int y, int tile, bool updateGraphics) {
    // Both coordinates are tested because the index alone cannot tell: in a map 10 wide, x = 10 in
    // row 0 would hit the first cell of row 1.
    if (x < 0 || y < 0 || x >= widthInTiles || y >= heightInTiles) return false;
    return setTileByIndex(y * widthInTiles + x, tile, updateGraphics);
}

bool ArcBaseTilemap::setTileByIndex(int index, int tile, bool updateGraphics) {
    if (!_data || index < 0 || index >= int(_data->size())) return false;
    (*_data)[index] = tile;
    // Without the graphics update the bare value stays in the cell, and neither it nor its
    // neighbours are auto-tiled.
    if (!updateGraphics) return true;
    setDirty(true);
    if (auto_ == ArcTilemapAutoTiling::OFF) {
        updateTile((*_data)[index]);
        return true;
    }
    // Under auto-tiling the written value only says filled or empty: the 3 x 3 block around it is shaped again.
    int row = index / widthInTiles;
    int column = lang::num::mod(index, widthInTiles);
    // Diagonal cells belong to the block because the ALT and FULL modes look at corners. At a
    // corner of a larger map 4 of the 9 positions remain.
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = column - 1; c <= column + 1; ++c) {
            if (r < 0 || r >= heightInTiles || c < 0 || c >= widthInTiles) continue;
            int cell = r * widthInTiles + c;
            // Shaping comes first, since updateTile is given the value it leaves. When a cell was
            // cleared, it stays 0 and only its filled neighbours change.
            autoTile(cell);
            updateTile((*_data)[cell]);
        }
    }
    return true;
}

void ArcBaseTilemap::setTileProperties(int tile, int allowCollisions, ArcTile::Callback callback,
                                       const lang::Class* callbackFilter, int range) {
    if (range < 1) range = 1;
    int end = tile + range;
    int count = int(_tileObjects.size());
    // `end` is exclusive and tested before any tile is touched: with 10 tile objects, tile 8 with
    // range 2 passes and range 3 throws without changing one.
    if (end > count) {
        throw lang::Error("Index " + lang::num::formatInt(end) + " exceeds the maximum tile index of " +
                          lang::num::formatInt(count) + ". Please verify the Tile (" + lang::num::formatInt(tile) +
                          ") and Range (" + lang::num::formatInt(range) + ") parameters.");
    }
    for (int value = tile; value < end; ++value) {
        ArcTile* type = tileAt(value);
        // Skips values below 0, for which tileAt finds no object.
        if (!type) continue;
        type->set_allowCollisions(allowCollisions);
        type->callbackFunction = callback;
        type->filter = callbackFilter;
    }
}

// --- overlap queries

bool ArcBaseTilemap::overlaps(ArcBasic* objectOrGroup, bool inScreenSpace, ArcCamera* camera) {
    if (ArcGroupBase* group = ArcGroupBase::resolveGroup(objectOrGroup)) {
        // A tile callback may destroy this map or make its owner drop it: the members left test nothing more.
        lang::CallOut guard(*this);
        return ArcGroupBase::overlaps(
            [this, &guard](ArcBasic* member, double x, double y, bool screen, ArcCamera* cam) {
                return !guard.destroyed() && tilemapOverlapsCallback(member, x, y, screen, cam);
            },
            group, 0, 0, inScreenSpace, camera);
    }
    return tilemapOverlapsCallback(objectOrGroup, 0, 0, inScreenSpace, camera);
}

// Takes the same route as overlaps, but carries a position that ends up as the last argument of
// overlapsWithCallback.
bool ArcBaseTilemap::overlapsAt(double x, double y, ArcBasic* objectOrGroup, bool inScreenSpace, ArcCamera* camera) {
    if (ArcGroupBase* group = ArcGroupBase::resolveGroup(objectOrGroup)) {
        lang::CallOut guard(*this);
        return ArcGroupBase::overlaps(
            [this, &guard](ArcBasic* member, double px, double py, bool screen, ArcCamera* cam) {
                return !guard.destroyed() && tilemapOverlapsAtCallback(member, px, py, screen, cam);
            },
            group, x, y, inScreenSpace, camera);
    }
    return tilemapOverlapsAtCallback(objectOrGroup, x, y, inScreenSpace, camera);
}

bool ArcBaseTilemap::tilemapOverlapsCallback(ArcBasic* objectOrGroup, double, double, bool inScreenSpace,
                                             ArcCamera* camera) {
    if (!objectOrGroup) return false;
    if (objectOrGroup->arcType == ArcType::OBJECT || objectOrGroup->arcType == ArcType::TILEMAP) {
        auto* object = dynamic_cast<ArcObject*>(objectOrGroup);
        // The cast can fail even when the tag matches, and the result is then no overlap.
        return object && overlapsWithCallback(object);
    }
    // Anything else that is not a group overlaps nothing here.
    if (!ArcGroupBase::resolveGroup(objectOrGroup)) return false;
    // Only groups get this far. overlaps would send anything else straight back here, and the two
    // would call each other without end.
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool ArcBaseTilemap::tilemapOverlapsAtCallback(ArcBasic* objectOrGroup, double x, double y, bool inScreenSpace,
                                               ArcCamera* camera) {
    if (!objectOrGroup) return false;
    if (objectOrGroup->arcType == ArcType::OBJECT || objectOrGroup->arcType == ArcType::TILEMAP) {
        auto* object = dynamic_cast<ArcObject*>(objectOrGroup);
        // The position travels in the shared scratch point, so it holds only until that point is
        // set again.
        scratchPoint()->set(x, y);
        return object && overlapsWithCallback(object, nullptr, false, scratchPoint());
    }
    // Stops the mutual calls with overlapsAt for anything that is not a group.
    if (!ArcGroupBase::resolveGroup(objectOrGroup)) return false;
    return overlapsAt(x, y, objectOrGroup, inScreenSpace, camera);
}

bool ArcBaseTilemap::overlapsPoint(ArcPoint* point, bool inScreenSpace, ArcCamera* camera) {
    if (!point) return false;
    if (inScreenSpace) {
        if (!camera) camera = ArcG::camera.get();
        if (camera) point->subtractPoint(camera->scroll);
    }
    return tileAtPointAllowsCollisions(point);
}

bool ArcBaseTilemap::tileAtPointAllowsCollisions(ArcPoint* point) {
    // A point off the map gives a negative index and so counts as not colliding.
    int index = getTileIndexByCoords(point);
    if (!_data || index < 0 || index >= int(_data->size())) return false;
    return getTileCollisions((*_data)[index]) > 0;
}

// --- path finding

bool ArcBaseTilemap::isWall(int index) const {
    // Any collision flag makes a wall, even if the tile blocks from one side only. The index is
    // not tested, so callers keep it inside the data.
    return getTileCollisions((*_data)[index]) != 0;
}

// Gives -1 for a neighbour off the map. The order matters to both path steps: four straight ones
// clockwise from up, then the diagonals, each placed so that entry k lies between the sides k - 4
// and (k - 3) % 4.
std::array<int, 8> ArcBaseTilemap::neighbours(int cell) const {
    int  w = widthInTiles;
    int  column = lang::num::mod(cell, w);
    bool left = column > 0;
    bool right = column < w - 1;
    bool up = cell >= w;
    // In a map 4 wide and 3 high, cell 7 gives 1.75, below 2, and has a row beneath it; cell 8
    // gives 2 and has none.
    bool down = double(cell) / w < heightInTiles - 1;
    return {
        up ? cell - w : -1,
        right ? cell + 1 : -1,
        down ? cell + w : -1,
        left ? cell - 1 : -1,
        up && right ? cell - w + 1 : -1,
        right && down ? cell + w + 1 : -1,
        down && left ? cell + w - 1 : -1,
        left && up ? cell - w - 1 : -1,
    };
}

std::optional<std::vector<ArcPoint*>> ArcBaseTilemap::findPath(ArcPoint* start, ArcPoint* end, bool simplify,
                                                               bool raySimplify, int diagonalPolicy) {
    // The coordinates are copied first because putWeak may hand the points back to their pool for
    // reuse.
    double startX = start->get_x(), startY = start->get_y();
    double endX = end->get_x(), endY = end->get_y();
    start->putWeak();
    end->putWeak();
    int startIndex = getTileIndexByCoords(scratchPoint()->set(startX, startY));
    int endIndex = getTileIndexByCoords(scratchPoint()->set(endX, endY));
    if (startIndex < 0 || endIndex < 0) return std::nullopt;
    if (getTileCollisions((*_data)[startIndex]) > 0 || getTileCollisions((*_data)[endIndex]) > 0) return std::nullopt;
    std::optional<std::vector<int>> distances = computePathDistance(startIndex, endIndex, diagonalPolicy);
    if (!distances) return std::nullopt;
    std::vector<ArcPoint*> points;
    // The walk begins at the end tile, so the list runs backwards: its front is the end and its
    // back the start.
    walkPath(*distances, endIndex, points);
    // The outer points move from tile positions to the exact ones asked for. If both lie in one
    // tile, the list has a single point, which finishes at the end position.
    points.back()->set(startX, startY);
    points.front()->set(endX, endY);
    // Runs before the ray pass, which then has fewer points to test; both leave null gaps in the
    // list.
    if (simplify) simplifyPath(points);
    if (raySimplify) raySimplifyPath(points);
    std::vector<ArcPoint*> path;
    // Turns the list around to run from start to end and leaves out the gaps.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (*it) path.push_back(*it);
    }
    return path;
}

// Spreads out from the start in rounds, so each cell gets its smallest number of steps; -2 marks a
// wall and -1 a cell not reached. A diagonal step counts as one, like a straight one.
std::optional<std::vector<int>> ArcBaseTilemap::computePathDistance(int startIndex, int endIndex, int diagonalPolicy,
                                                                    bool stopOnEnd) {
    int              cells = std::min(heightInTiles * widthInTiles, int(_data->size()));
    std::vector<int> distances(cells);
    for (int i = 0; i < cells; ++i) distances[i] = isWall(i) ? -2 : -1;
    if (startIndex < 0 || startIndex >= cells) return std::nullopt;
    distances[startIndex] = 0;
    auto             open = [&](int cell) { return cell >= 0 && cell < cells && distances[cell] == -1; };
    int              distance = 1;
    std::vector<int> neighbourList{startIndex};
    bool             foundEnd = false;
    while (!neighbourList.empty()) {
        std::vector<int> current;
        // Takes over the cells found in the last round and leaves the list empty for those found
        // in this one.
        current.swap(neighbourList);
        for (int cell : current) {
            if (cell == endIndex) {
                foundEnd = true;
                if (stopOnEnd) {
                    // Also drops cells already found in this round, so the outer loop ends after
                    // the break.
                    neighbourList.clear();
                    break;
                }
            }
            std::array<int, 8> around = neighbours(cell);
            for (int k = 0; k < 8; ++k) {
                // Entries from 4 on are all diagonals, so with policy 0 the rest can be left out.
                if (k >= 4 && diagonalPolicy == 0) break;
                int next = around[k];
                if (!open(next)) continue;
                if (k >= 4 && diagonalPolicy == 2) {
                    // The two side cells a diagonal step passes between: up/right, right/down, down/left, left/up.
                    int sideA = around[k - 4];
                    // For up-right (k = 4) these are entries 0 and 1, for left-up (k = 7) entries
                    // 3 and 0. Both exist whenever the diagonal does, and a wall in either one
                    // forbids the step under policy 2.
                    int sideB = around[(k - 3) % 4];
                    if (distances[sideA] == -2 || distances[sideB] == -2) continue;
                }
                // Marking the cell at once keeps it from being listed again by another cell of the
                // same round.
                distances[next] = distance;
                neighbourList.push_back(next);
            }
        }
        ++distance;
    }
    // An end that was not reached gives null, even though distances were filled in.
    if (!foundEnd) return std::nullopt;
    return distances;
}

void ArcBaseTilemap::walkPath(const std::vector<int>& data, int start, std::vector<ArcPoint*>& points) {
    // One loop step per cell: a long path must not deepen the call stack.
    int cell = start;
    while (cell >= 0 && cell < int(data.size())) {
        points.push_back(getTileCoordsByIndex(cell));
        if (data[cell] == 0) return;
        int next = -1;
        // Takes the first neighbour with a smaller distance, so straight steps win over diagonal
        // ones. With diagonals off, the cell this one was reached from is a straight neighbour,
        // and no diagonal is walked.
        for (int candidate : neighbours(cell)) {
            if (candidate >= 0 && candidate < int(data.size()) && data[candidate] >= 0 &&
                data[candidate] < data[cell]) {
                next = candidate;
                break;
            }
        }
        // Stays -1 when no neighbour is nearer, which ends the loop.
        cell = next;
    }
}

void ArcBaseTilemap::simplifyPath(std::vector<ArcPoint*>& points) {
    if (points.empty()) return;
    // Holds the last point kept, so a run is measured from where it began and not from a point
    // already dropped.
    ArcPoint* last = points[0];
    // Stops before the final point, so both ends of the path survive.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        ArcPoint* node = points[i];
        ArcPoint* next = points[i + 1];
        if (!node || !next) continue;
        double slopeBefore = (node->get_x() - last->get_x()) / (node->get_y() - last->get_y());
        double slopeAfter = (node->get_x() - next->get_x()) / (node->get_y() - next->get_y());
        // The coordinate tests are needed for level runs: through (0, 0), (16, 0) and (32, 0) the
        // two slopes are plus and minus infinity and do not match. For (0, 0), (16, 16) and (32,
        // 32) both are 1, and the middle point goes.
        if (last->get_x() == next->get_x() || last->get_y() == next->get_y() || slopeBefore == slopeAfter) {
            // The point goes back to its pool before its slot is cleared; findPath skips the empty
            // slot later.
            node->put();
            points[i] = nullptr;
        } else {
            last = node;
        }
    }
}

void ArcBaseTilemap::raySimplifyPath(std::vector<ArcPoint*>& points) {
    if (points.empty()) return;
    ArcPoint* source = points[0];
    // Index of the last point still in the list after the source; -1 until there is one.
    int       previous = -1;
    for (size_t i = 1; i < points.size(); ++i) {
        ArcPoint* node = points[i];
        if (!node) continue;
        // For points A, B, C, D with a clear line from A to C but not to D, B is dropped and C
        // becomes the new source, leaving A, C, D. The final point stays, since only earlier ones
        // are removed.
        if (ray(source, node, scratchPoint())) {
            if (previous >= 0) {
                points[previous]->put();
                points[previous] = nullptr;
            }
        } else if (previous >= 0) {
            source = points[previous];
        }
        // With no earlier point to turn at, the first point stays the source.
        previous = int(i);
    }
}

}  // namespace arc
