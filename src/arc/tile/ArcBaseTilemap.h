#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/ArcObject.h"
#include "arc/IArcTileOverlap.h"
#include "arc/graphics/ArcGraphicSource.h"
#include "arc/tile/ArcTile.h"
#include "arc/tile/ArcTilemapAutoTiling.h"
#include "lang/Callback.h"

namespace arc {

class ArcFramesCollection;

/// The tile sheet handed to a load: a graphic source for the graphic cache, or a ready frame collection.
struct ArcTilemapGraphic {
    ArcTilemapGraphic() = default;
    // Constrained to graphic sources, so it never stands in for the copy or move constructor.
    template <class T>
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
    requires std::constructible_from<ArcGraphicSource, T> ArcTilemapGraphic(T&& source)
        : source(std::forward<T>(source)) {}
    template <std::derived_from<ArcFramesCollection> T>
    ArcTilemapGraphic(std::shared_ptr<T> collection) : frames(std::move(collection)) {}

    ArcGraphicSource                     source;
    std::shared_ptr<ArcFramesCollection> frames;
};

/// The grid map without a picture: one flat, row-major array of tile values, one tile type (`ArcTile`) per value,
/// and everything that needs only the values: loading, auto-tiling, remapping, reading and editing cells, overlap
/// queries and path finding. The concrete map supplies the sheet, the tile objects, the size in pixels, drawing and
/// object-against-tile collision through the ten operations below that throw "<name> must be implemented" here.
///
/// Every tile value read from a cell is looked up through `tileAt`: a value with no tile type (negative, or at or
/// above the number of types) behaves as an empty, undrawn, non-colliding tile.
class ArcBaseTilemap : public ArcObject, public IArcTileOverlap {
public:
    static constexpr const char* CLASS_NAME = "arc.tile.ArcBaseTilemap";
    using Autotile = std::optional<ArcTilemapAutoTiling>;
    using RandomSource = lang::Callback<double()>;

    /// For each possible full auto-tiling mask: the mask minus its rank among the possible masks; 0 elsewhere.
    static const std::array<int, 256> offsetAutoTile;

    ArcBaseTilemap() = default;

protected:
    friend struct lang::MakeAccess;
    /// Empty map at (0, 0), immovable, not moving, `arcType` TILEMAP.
    void construct();

public:
    /// Drops the value array; tile objects and graphics are the concrete map's.
    void onDestroy() override;

    // the concrete map's side; called by the loads and the edits below
    /// Brings the look of the tile type of that value up to date.
    virtual void updateTile(int index);
    /// Takes the sheet; 0 for a size leaves it to the concrete map.
    virtual void cacheGraphics(int tileWidth, int tileHeight, const ArcTilemapGraphic& tileGraphic);
    /// One tile type per value, visible from `_drawIndex` up, colliding from `_collideIndex` up.
    virtual void initTileObjects();
    virtual void updateMap();
    virtual void computeDimensions();
    /// The flat index of the cell under a world point; negative outside the map. A weak point is put back.
    virtual int getTileIndexByCoords(ArcPoint* coord);
    /// A new pooled point at the cell's world position (its centre with midpoint); the caller keeps it.
    virtual ArcPoint* getTileCoordsByIndex(int index, bool midpoint = true);
    /// True when the segment crosses no colliding tile; else the entry point goes into `result` (map-relative).
    virtual bool ray(ArcPoint* start, ArcPoint* end, ArcPoint* result = nullptr, double resolution = 1);
    bool         overlapsWithCallback(ArcObject* object, const PairCallback& callback = nullptr,
                                      bool flipCallbackParams = false, ArcPoint* position = nullptr) override;
    /// Marks the drawn picture of the map as stale.
    virtual void setDirty(bool dirty = true);

    // loading; each returns this map. Refused (lang::Error) when the values do not fill width x height.
    ArcBaseTilemap* loadMapFromArray(const std::vector<int>& mapData, int widthInTiles, int heightInTiles,
                                     const ArcTilemapGraphic& tileGraphic, int tileWidth = 0, int tileHeight = 0,
                                     Autotile autoTile = std::nullopt, int startingIndex = 0, int drawIndex = 1,
                                     int collideIndex = 1);
    /// Rows split at line breaks, cells at ","; `mapData` may also name a text asset holding that text.
    ArcBaseTilemap* loadMapFromCSV(const std::string& mapData, const ArcTilemapGraphic& tileGraphic, int tileWidth = 0,
                                   int tileHeight = 0, Autotile autoTile = std::nullopt, int startingIndex = 0,
                                   int drawIndex = 1, int collideIndex = 1);
    /// One cell per pixel: its position in `colorMap`, or 1 for black and 0 otherwise (swapped by `invert`).
    ArcBaseTilemap* loadMapFromGraphic(const ArcGraphicSource& mapGraphic, bool invert, int scale,
                                       std::optional<std::vector<uint32_t>> colorMap,
                                       const ArcTilemapGraphic& tileGraphic, int tileWidth = 0, int tileHeight = 0,
                                       Autotile autoTile = std::nullopt, int startingIndex = 0, int drawIndex = 1,
                                       int collideIndex = 1);
    ArcBaseTilemap* loadMapFrom2DArray(const std::vector<std::vector<int>>& mapData,
                                       const ArcTilemapGraphic& tileGraphic, int tileWidth = 0, int tileHeight = 0,
                                       Autotile autoTile = std::nullopt, int startingIndex = 0, int drawIndex = 1,
                                       int collideIndex = 1);
    /// The common tail of every load; `_data` and the two sizes are already set.
    void loadMapHelper(const ArcTilemapGraphic& tileGraphic, int tileWidth = 0, int tileHeight = 0,
                       Autotile autoTile = std::nullopt, int startingIndex = 0, int drawIndex = 1,
                       int collideIndex = 1);
    /// Tile objects, dimensions, then the map's drawn state.
    void postGraphicLoad();
    /// The map's box in the given rectangle, or in a new pooled one.
    ArcRect* getBounds(ArcRect* bounds = nullptr);

    // value remapping, in force from the next load on
    void setCustomTileMappings(std::optional<std::vector<int>>              mappings,
                               std::optional<std::vector<int>>              randomIndices = std::nullopt,
                               std::optional<std::vector<std::vector<int>>> randomChoices = std::nullopt,
                               RandomSource                                 randomLambda = nullptr);
    void applyCustomRemap();
    void randomizeIndices();

    // auto-tiling
    void applyAutoTile();
    /// Shapes one filled cell from its neighbours under the current mode.
    void autoTile(int index);
    void autoTileFull(int index);

    // cells; reads outside the data give 0, writes outside the map give false
    int getTile(int x, int y) const;
    int getTileByIndex(int index) const;
    /// 0 for a value without a tile type.
    int getTileCollisions(int index) const;
    /// Flat indices of the cells holding the value; null when none does.
    std::optional<std::vector<int>> getTileInstances(int index) const;
    /// With `simple`: a new array with 1 for each colliding cell and 0 elsewhere; else the map's own array (not a
    /// copy: writes into it bypass every hook).
    std::shared_ptr<std::vector<int>> getData(bool simple = false) const;
    bool                              setTile(int x, int y, int tile, bool updateGraphics = true);
    bool                              setTileByIndex(int index, int tile, bool updateGraphics = true);
    /// Gives `range` consecutive tile types the collision sides, callback and filter; throws past the last type.
    void setTileProperties(int tile, int allowCollisions = ANY, ArcTile::Callback callback = nullptr,
                           const lang::Class* callbackFilter = nullptr, int range = 1);
    /// The tile type of a value; null when the value has none.
    ArcTile* tileAt(int value) const;

    // overlap queries
    bool overlaps(ArcBasic* objectOrGroup, bool inScreenSpace = false, ArcCamera* camera = nullptr) override;
    bool overlapsAt(double x, double y, ArcBasic* objectOrGroup, bool inScreenSpace = false,
                    ArcCamera* camera = nullptr) override;
    /// In screen space the camera's scroll is subtracted from the point itself.
    bool overlapsPoint(ArcPoint* point, bool inScreenSpace = false, ArcCamera* camera = nullptr) override;
    bool tileAtPointAllowsCollisions(ArcPoint* point);
    bool tilemapOverlapsCallback(ArcBasic* objectOrGroup, double x, double y, bool inScreenSpace, ArcCamera* camera);
    bool tilemapOverlapsAtCallback(ArcBasic* objectOrGroup, double x, double y, bool inScreenSpace, ArcCamera* camera);

    // path finding over the cells whose type does not collide
    /// Start first, end last, cell centres between; null when there is no path. The caller owns the points.
    std::optional<std::vector<ArcPoint*>> findPath(ArcPoint* start, ArcPoint* end, bool simplify = true,
                                                   bool raySimplify = false, int diagonalPolicy = 2);
    /// Steps from the start per cell (-2 wall, -1 unreached); null when the end was not reached.
    std::optional<std::vector<int>> computePathDistance(int startIndex, int endIndex, int diagonalPolicy,
                                                        bool stopOnEnd = true);
    /// Appends the cell's point and those of the cells back to the start.
    void walkPath(const std::vector<int>& data, int start, std::vector<ArcPoint*>& points);
    /// Both set dropped points to null in place (and put them back to the pool).
    void simplifyPath(std::vector<ArcPoint*>& points);
    void raySimplifyPath(std::vector<ArcPoint*>& points);

    /// Auto-tiling of the loads and of the edits; public so callers can switch it around single edits.
    ArcTilemapAutoTiling auto_ = ArcTilemapAutoTiling::OFF;
    int                  widthInTiles = 0;
    int                  heightInTiles = 0;
    /// Number of cells: the length of the value array as loaded.
    int                             totalTiles = 0;
    std::optional<std::vector<int>> customTileRemap;

    /// Value v shows sheet frame v - `_startingIndex`.
    int get_startingIndex() const { return _startingIndex; }
    /// Values below it are not drawn.
    int get_drawIndex() const { return _drawIndex; }
    /// Values below it never collide.
    int get_collideIndex() const { return _collideIndex; }

protected:
    /// Cell values, row by row; null after destroy.
    const std::shared_ptr<std::vector<int>>& get_data() const { return _data; }

    /// One tile type per tile value, indexed by value: the base reads it, a subclass's `initTileObjects` fills it
    /// (and its `destroy` empties it).
    std::vector<std::shared_ptr<ArcTile>>&       tileObjects() { return _tileObjects; }
    const std::vector<std::shared_ptr<ArcTile>>& tileObjects() const { return _tileObjects; }

private:
    friend struct ArcTilemapTestAccess;

    std::vector<std::shared_ptr<ArcTile>> _tileObjects;

    std::optional<std::vector<int>>              _randomIndices;
    std::optional<std::vector<std::vector<int>>> _randomChoices;
    /// Null means `ArcG::random`.
    RandomSource                      _randomLambda;
    int                               _startingIndex = 0;
    std::shared_ptr<std::vector<int>> _data;
    int                               _drawIndex = 0;
    int                               _collideIndex = 0;

    /// Whether a cell lies in the top row, the bottom row, the first column, the last column.
    struct Edges {
        bool top, bottom, first, last;
    };
    Edges       edgesOf(int index) const;
    static void checkSize(size_t length, int widthInTiles, int heightInTiles);
    bool        isWall(int index) const;
    /// Cell indices of the neighbours in the order up, right, down, left, up-right, right-down, down-left,
    /// left-up; -1 where there is none.
    std::array<int, 8> neighbours(int cell) const;
    bool               filledAt(int index) const;
};

}  // namespace arc
