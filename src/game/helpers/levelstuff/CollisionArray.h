#pragma once

#include <map>
#include <string>
#include <vector>

namespace game::helpers::levelstuff {

/// The current stage's grid of tile types, built from the level's main tile layer: every cell is empty, solid or
/// one-way (deadly only through `setDeadly`). Cells are addressed by one flat index, row * width + column; only
/// that index is bounded, so a column outside the grid reads the neighbouring row's cell, and a flat index outside
/// the grid reads as empty.
class CollisionArray {
public:
    static constexpr const char* CLASS_NAME = "helpers.levelstuff.CollisionArray";

    /// `tiles`: the layer's tile numbers row after row (0 = no tile), copied; `oneWayTiles`: the one-way numbers.
    CollisionArray(const std::vector<int>& tiles, int w, int h, int tileSize, std::vector<int> oneWayTiles = {});

    /// The type names and their codes: "empty" 0, "solid" 1, "oneway" 2, "deadly" 3.
    std::map<std::string, int> tileTypeMap;
    int                        w = 0;
    int                        h = 0;

    int get_width() const { return w; }
    int get_height() const { return h; }
    int get_length() const { return static_cast<int>(_simpleArray.size()); }
    /// The tile numbers the grid was built from; the grid's own list.
    std::vector<int>& getArray() { return _originalArray; }
    /// The type code of every cell; the grid's own list.
    std::vector<int>& getSimpleArray() { return _simpleArray; }

    // cell queries
    /// A row past the height (strictly) is first taken back by one height; no other query adjusts the row.
    bool isSolid(int column, int row) const;
    bool isOneWay(int column, int row) const;
    bool isSolidOrOneWay(int column, int row) const;
    bool isEmpty(int column, int row) const;
    bool isEmptyOrOneWay(int column, int row) const;
    bool isDeadly(int column, int row) const;

    // cell edits; a flat index past the end extends the grid with empty cells, a negative one writes nothing
    void setSolid(int column, int row, bool solid = true);
    void setOneWay(int column, int row, bool oneWay = true);
    void setDeadly(int column, int row);

    // pixel queries: the position is divided by the tile size and truncated toward zero
    bool isPointInSolid(double x, double y) const;
    bool isPointInOneway(double x, double y) const;
    bool isPointInEmpty(double x, double y) const;
    int  tileToPixel(int tile) const;
    int  pixelToTile(double pixel) const;

private:
    int code(const std::string& type) const { return tileTypeMap.at(type); }
    /// The cell at the flat index; 0 outside the list.
    int  cellAt(int column, int row) const;
    bool cellIs(int column, int row, const std::string& type) const { return cellAt(column, row) == code(type); }
    void write(int column, int row, int value);

    std::vector<int> _originalArray;
    std::vector<int> _simpleArray;
    int              _tileSize = 0;
    std::vector<int> _oneWayTiles;
};

}  // namespace game::helpers::levelstuff
