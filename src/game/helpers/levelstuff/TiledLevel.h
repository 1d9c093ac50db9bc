#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/addons/editors/tiled/TiledMap.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/util/IArcDestroyable.h"
#include "arc/util/helpers/ArcBounds.h"
#include "lang/WalkList.h"

namespace arc {
class ArcObject;
class ArcPoint;
class ArcTilemap;
class TiledObject;
class TiledObjectLayer;
class TiledTileSet;
}  // namespace arc

namespace game {
class PlayState;
}

namespace game::helpers::levelstuff {

class CollisionArray;

/// A stage built from its level file: the tile maps sorted into drawn-behind, collidable and overlay groups, the
/// palette's background, the one-way platforms (cells that stop objects only from above), the tile-type grid the
/// player and robots query, and the camera and world limits set to the map. Every level is 26 x 15 cells of 16 px.
class TiledLevel : public arc::TiledMap, public arc::IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "helpers.levelstuff.TiledLevel";
    static constexpr const char* c_PATH_LEVEL_TILESHEETS = "assets/images/tilesets/";
    /// Object types that make a robot.
    static bool isRobotType(const std::string& lowerType);

    using OverlapNotify = arc::ArcG::OverlapNotify;
    using OverlapProcess = arc::ArcG::OverlapProcess;

    // building steps
    /// Makes the background map when no "nocollide" layer gave one, and paints the palette's pattern into it.
    void generateBackground();
    /// Adds the global ids of the tileset's "oneway" tiles to `oneWayTiles`, each once.
    void getOneWayIndices(const arc::TiledTileSet& tileset);
    void identifySpecialTiles(const arc::TiledTileSet& tileset) { getOneWayIndices(tileset); }
    /// Clears the one-way cells in place.
    void removeOneWayTiles(std::vector<int>& cells) const;
    /// Puts a layer's one-way cells back, unshaped, into the map made from that layer's cells.
    void replaceOneWayTiles(arc::ArcTilemap& map, const std::vector<int>& layerCells) const;
    /// One-way cells collide on their upper side only.
    void processOneWayTiles(arc::ArcTilemap& map) const;
    void removeSpecialTiles(std::vector<int>& cells) const;
    void replaceSpecialTiles(arc::ArcTilemap& map) const;
    /// Clears the cells equal to `value` to the right of column x in row y; stops at an empty (0) or 1 cell.
    int expandToRight(int value, std::vector<int>& cells, int x, int y, int rowWidth) const;

    /// Collides the object or group with each collidable map in turn (pushing it out of the tiles unless another
    /// process is given); true at the first map that reports a hit, false when there is none.
    bool collideWithLevel(arc::ArcBasic* objectOrGroup, const OverlapNotify& notify = nullptr,
                          const OverlapProcess& process = nullptr);

    // object layers
    /// Makes the entities of the entity layer in file order (the player start, robots, boxes, spikes) and adds
    /// them to the group; other object types are passed over.
    void loadEntities(arc::ArcGroup& group);
    /// The last object layer named "entities" in any letter case; throws "Entities layer not found".
    std::shared_ptr<arc::TiledObjectLayer> getEntityLayer() const;
    /// The last object layer named exactly "enemies"; null when there is none.
    std::shared_ptr<arc::TiledObjectLayer> getEnemyLayer() const;
    /// The slide range of a box: the x extent of the last "bounds" object with the box's exact name; null when
    /// there is none.
    std::optional<arc::ArcBounds<int>> getBoundsData(const arc::TiledObject& box) const;
    /// y of an object's entity: a tile object's y is its bottom edge.
    double entityY(const arc::TiledObject& object) const;
    /// The last object layer named exactly "collectibles"; throws "Collectible layer not found".
    std::shared_ptr<arc::TiledObjectLayer> getCollectibleLayer() const;
    /// The points of the last polyline of the entity layer that bears the object's name, moved by the polyline's
    /// position and snapped to the half-tile grid (multiples of 8 px); empty when there is none. The points are new
    /// pooled points the caller puts back; the level's own data is left as it is.
    std::vector<arc::ArcPoint*> getPathData(const arc::TiledObject& object) const;
    /// Where the last player start of every object layer named "entities" (any letter case) stands; (0, 0) without
    /// one. A new pooled point the caller puts back.
    arc::ArcPoint* getPlayerPosition() const;
    /// The first object of the layer with exactly that name; throws "Object <name> not found in layer " and the
    /// layer class's name.
    std::shared_ptr<arc::TiledObject> getObjectByName(const std::string&           name,
                                                      const arc::TiledObjectLayer& layer) const;

    // typed object properties
    /// True when the value is "true" in any letter case; false otherwise and when the property is missing.
    static bool getBool(const arc::TiledObject& object, const std::string& property);
    /// -1 when the property is missing; 0 when its value holds no leading integer.
    static int getInt(const arc::TiledObject& object, const std::string& property);
    /// -1 when the property is missing; NaN when its value holds no leading number.
    static double getFloat(const arc::TiledObject& object, const std::string& property);

    // decoration sprites
    /// A sprite for each image layer, at the layer's position, showing its image from the level tile sheets;
    /// added to `imagesLayer`.
    void loadImages();
    /// A sprite for a tile object of the tileset "imageCollection", showing that tile's own image scaled to the
    /// object's size, standing on the object's y (its bottom edge); added to `backgroundTiles`. A property "depth"
    /// sets both scroll factors. Throws `lang::Error` naming the file when the tileset or the tile's image is missing.
    void loadImageObject(const arc::TiledObject& object);

    /// Destroys the groups and their maps and drops the grid.
    void onDestroy() override;

    const std::string& get_path() const { return _path; }

    bool                             AUTOTILE = true;
    std::string                      MAIN_LAYER_NAME = "main";
    std::string                      ENTITY_LAYER_NAME = "entities";
    std::shared_ptr<arc::ArcTilemap> mainTileMap;
    std::vector<int>                 originalMainArray;
    std::shared_ptr<arc::ArcGroup>   foregroundTiles;
    std::shared_ptr<arc::ArcGroup>   overlayTiles;
    std::shared_ptr<arc::ArcGroup>   objectsGroup;
    std::shared_ptr<arc::ArcGroup>   backgroundTiles;
    /// Null until the first collidable layer is read.
    std::optional<lang::WalkList<std::shared_ptr<arc::ArcTilemap>>> collidableTileLayers;
    std::vector<int>                                                oneWayTiles;
    int                                                             lastRegularTileIndex = 16;
    std::shared_ptr<arc::ArcGroup>                                  imagesLayer;
    /// The play state that built the level, held weakly: it owns the level.
    std::weak_ptr<PlayState>               state;
    std::shared_ptr<arc::TiledObjectLayer> enemyLayer;
    std::shared_ptr<arc::TiledObjectLayer> entityLayer;
    std::shared_ptr<CollisionArray>        collisionArray;
    int                                    palette = 0;

protected:
    friend struct lang::MakeAccess;
    /// Reads and builds the level at an asset path with the palette (1 to 4). Throws `lang::Error` for a play state
    /// that no shared owner holds, and naming the file when a tile layer lacks or misnames its tileset, when there is
    /// no main or entity layer, or when the entity layer does not hold exactly one player start and at least one
    /// robot.
    void construct(const std::string& assetPath, PlayState* playState, int paletteNumber = 1);

private:
    void              buildTileLayers();
    void              checkEntities() const;
    [[noreturn]] void refuse(const std::string& reason) const;
    bool              isOneWay(int value) const;

    std::string _path;
    std::string _pathToTileset;
};

}  // namespace game::helpers::levelstuff
