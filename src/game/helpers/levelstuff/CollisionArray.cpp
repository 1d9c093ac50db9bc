/*
 * Turns a layer's tile numbers into a grid of type codes and answers tile and pixel questions
 * about it. The constructor reduces each number to empty, solid or one-way; after that, cell
 * queries read through cellAt and edits go through write, which share one flat index. Pixel
 * queries become cell queries through pixelToTile. The set methods change the type codes and leave
 * the kept tile numbers alone.
 */
#include "game/helpers/levelstuff/CollisionArray.h"

#include <algorithm>
#include <cstdint>

#include "lang/Num.h"

namespace game::helpers::levelstuff {

namespace {

/// row * w + column in 32-bit wrapping arithmetic, as every index of the grid is computed.
int flatIndex(int column, int row, int w) {
    return lang::num::addWrap(lang::num::mulWrap(row, w), column);
}

}  // namespace

CollisionArray::CollisionArray(const std::vector<int>& tiles, int width, int height, int tileSize,
                               std::vector<int> oneWayTiles)
    : tileTypeMap{{"empty", 0}, {"solid", 1}, {"oneway", 2}, {"deadly", 3}},
      w(width),
      h(height),
      _originalArray(tiles),
      _simpleArray(tiles),
      _tileSize(tileSize),
      _oneWayTiles(std::move(oneWayTiles)) {
    for (int& cell : _simpleArray) {
        if (cell == code("empty")) continue;
        // With one-way numbers {7}, the cells 0, 5 and 7 become 0, 1 and 2. An unlisted tile
        // number 3 becomes solid, not deadly: numbers are classified here, not taken as codes.
        bool oneWay = std::find(_oneWayTiles.begin(), _oneWayTiles.end(), cell) != _oneWayTiles.end();
        cell = oneWay ? code("oneway") : code("solid");
    }
}

bool CollisionArray::isSolid(int column, int row) const {
    // With h = 10, row 12 is read as row 2, while row 10 stays and falls past the end of a grid
    // that was never extended.
    if (row > h) row -= h;
    return cellIs(column, row, "solid");
}

bool CollisionArray::isOneWay(int column, int row) const {
    return cellIs(column, row, "oneway");
}

bool CollisionArray::isSolidOrOneWay(int column, int row) const {
    return isSolid(column, row) || isOneWay(column, row);
}

bool CollisionArray::isEmpty(int column, int row) const {
    return cellIs(column, row, "empty");
}

bool CollisionArray::isEmptyOrOneWay(int column, int row) const {
    return isEmpty(column, row) || isOneWay(column, row);
}

bool CollisionArray::isDeadly(int column, int row) const {
    return cellIs(column, row, "deadly");
}

void CollisionArray::setSolid(int column, int row, bool solid) {
    write(column, row, solid ? code("solid") : code("empty"));
}

void CollisionArray::setOneWay(int column, int row, bool oneWay) {
    write(column, row, oneWay ? code("oneway") : code("empty"));
}

void CollisionArray::setDeadly(int column, int row) {
    write(column, row, code("deadly"));
}

bool CollisionArray::isPointInSolid(double x, double y) const {
    return isSolid(pixelToTile(x), pixelToTile(y));
}

bool CollisionArray::isPointInOneway(double x, double y) const {
    return isOneWay(pixelToTile(x), pixelToTile(y));
}

bool CollisionArray::isPointInEmpty(double x, double y) const {
    return isEmpty(pixelToTile(x), pixelToTile(y));
}

int CollisionArray::tileToPixel(int tile) const {
    return lang::num::mulWrap(tile, _tileSize);
}

int CollisionArray::pixelToTile(double pixel) const {
    // With a tile size of 16, 40.0 gives 2 and -5.0 gives 0, so a point less than one tile left of
    // the grid counts as column 0.
    return lang::num::toInt(pixel / _tileSize);
}

int CollisionArray::cellAt(int column, int row) const {
    int index = flatIndex(column, row, w);
    if (index < 0 || index >= get_length()) return 0;
    return _simpleArray[static_cast<size_t>(index)];
}

void CollisionArray::write(int column, int row, int value) {
    int index = flatIndex(column, row, w);
    if (index < 0) return;
    // In a 4 x 3 grid, column 1 of row 3 has index 13, so the list grows from 12 cells to 14; w
    // and h stay unchanged.
    if (index >= get_length()) _simpleArray.resize(static_cast<size_t>(index) + 1, code("empty"));
    _simpleArray[static_cast<size_t>(index)] = value;
}

}  // namespace game::helpers::levelstuff
