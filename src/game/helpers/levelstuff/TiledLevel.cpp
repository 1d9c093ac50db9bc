/*
 * Builds a playable level from a Tiled map and serves it to the play state. construct reads the
 * map, checks its objects, turns each tile layer into a tilemap in the overlay, background or
 * foreground group, then paints the background and makes the collision grid. The list of one-way
 * tile numbers grows while the layers are built and is used by the tilemaps and afterwards by the
 * grid, so that order matters. Later calls create the entities, collide objects with the
 * foreground maps and look up objects and their properties. A level that breaks a rule is rejected
 * with an exception.
 */
#include "game/helpers/levelstuff/TiledLevel.h"

#include <algorithm>
#include <filesystem>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/addons/editors/tiled/TiledImageLayer.h"
#include "arc/addons/editors/tiled/TiledImageTile.h"
#include "arc/addons/editors/tiled/TiledLayer.h"
#include "arc/addons/editors/tiled/TiledObject.h"
#include "arc/addons/editors/tiled/TiledObjectLayer.h"
#include "arc/addons/editors/tiled/TiledPropertySet.h"
#include "arc/addons/editors/tiled/TiledTileLayer.h"
#include "arc/addons/editors/tiled/TiledTilePropertySet.h"
#include "arc/addons/editors/tiled/TiledTileSet.h"
#include "arc/collision/ArcQuadTree.h"
#include "arc/math/ArcPoint.h"
#include "arc/tile/ArcTilemap.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/entities/hazards/Spikes.h"
#include "game/entities/invisible/PlayerSpawn.h"
#include "game/entities/magnetics/BigBox.h"
#include "game/entities/magnetics/enemies/BasicEnemy.h"
#include "game/entities/magnetics/enemies/FlyerEnemy.h"
#include "game/entities/magnetics/enemies/HardFlyerEnemy.h"
#include "game/entities/magnetics/enemies/HeavyEnemy.h"
#include "game/entities/magnetics/enemies/JumperBot.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "lang/CallOut.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/OwnerLink.h"

namespace game::helpers::levelstuff {

namespace {

std::string lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<std::string> propertyOf(const arc::TiledObject& object, const std::string& property) {
    return object.properties ? object.properties->get(property) : std::nullopt;
}

/// Background frames of every sheet; in sheet 4 they form one 2 x 2 picture.
constexpr int BG_TOP_LEFT = 34, BG_TOP_RIGHT = 35, BG_BOTTOM_LEFT = 36, BG_BOTTOM_RIGHT = 37;

}  // namespace

// Expects a type already in lower case. checkEntities counts robots with this list, so it has to
// match the robot branches of loadEntities: a robot type added only there would not count towards
// the one that a level needs.
bool TiledLevel::isRobotType(const std::string& lowerType) {
    return lowerType == "enemy" || lowerType == "jumper" || lowerType == "flyer" || lowerType == "hardflyer" ||
           lowerType == "heavy";
}

void TiledLevel::construct(const std::string& assetPath, PlayState* playState, int paletteNumber) {
    // Set before anything can be refused, because refuse puts the path in its message.
    _path = assetPath;
    state = lang::ownerLink(playState, "A level's play state");
    TiledMap::construct(assetPath);
    palette = paletteNumber;
    // The palette becomes part of the tilesheet's file name and selects the background pattern, so
    // it is checked before either is used.
    if (palette < 1 || palette > 4) refuse("palette " + std::to_string(palette) + " is not one of 1 to 4");
    imagesLayer = lang::make<arc::ArcGroup>();
    foregroundTiles = lang::make<arc::ArcGroup>();
    objectsGroup = lang::make<arc::ArcGroup>();
    backgroundTiles = lang::make<arc::ArcGroup>();
    overlayTiles = lang::make<arc::ArcGroup>();
    // The enemy layer may be missing and is then null; the entity layer is required, and its
    // lookup throws. Both lookups need the layers that TiledMap::construct has read, and
    // checkEntities needs the entity layer.
    enemyLayer = getEnemyLayer();
    entityLayer = getEntityLayer();
    checkEntities();
    arc::ArcG::camera->setScrollBoundsRect(0, 0, fullWidth, fullHeight, true);
    buildTileLayers();
    // The background and the collision grid below both dereference the main map, which
    // buildTileLayers sets only when it meets a layer of that name.
    if (!mainTileMap) refuse("no tile layer is named \"" + MAIN_LAYER_NAME + "\"");
    generateBackground();
    // Built last, when the one-way list has been gathered from every tile layer. It takes the
    // numbers as they stood in the file, since the tilemap's own data may have been changed by
    // auto-tiling.
    collisionArray = std::make_shared<CollisionArray>(originalMainArray, mainTileMap->widthInTiles,
                                                      mainTileMap->heightInTiles, tileWidth, oneWayTiles);
}

void TiledLevel::buildTileLayers() {
    for (const auto& layer : layers) {
        auto tileLayer = std::dynamic_pointer_cast<arc::TiledTileLayer>(layer);
        if (!tileLayer) continue;
        auto tilesetName = layer->properties->get("tileset");
        if (!tilesetName) {
            throw lang::Error("'tileset' property not defined for the '" + layer->name +
                              "' layer. Please add the property to the layer.");
        }
        auto tileset = getTileSet(*tilesetName);
        if (!tileset) {
            throw lang::Error("Tileset '" + *tilesetName + " not found. Did you misspell the 'tilesheet' property in " +
                              layer->name + "' layer?");
        }
        // Only the extension of the tileset's own image is kept: with palette 3, an image ending
        // in .png leads to altset3.png.
        const std::string extension = std::filesystem::path(tileset->imageSource).extension().string();
        _pathToTileset = std::string(c_PATH_LEVEL_TILESHEETS) + "altset" + std::to_string(palette) + extension;
        // The layer name is lowered before the comparison, so MAIN_LAYER_NAME itself has to be in
        // lower case to match.
        const bool isMain = lower(layer->name) == MAIN_LAYER_NAME;
        auto       mode = AUTOTILE && isMain ? arc::ArcTilemapAutoTiling::ALT : arc::ArcTilemapAutoTiling::OFF;

        auto                   map = lang::make<arc::ArcTilemap>();
        // This is a reference into the layer, so removing the one-way cells below changes the
        // layer itself. The copy on the next line is taken first; it is what the one-way cells are
        // restored from and, for the main layer, what the collision grid is built from.
        std::vector<int>&      cells = tileLayer->get_tileArray();
        const std::vector<int> layerCells = cells;
        if (isMain) originalMainArray = layerCells;
        // Has to come before the removal, which recognises one-way cells by this list.
        getOneWayIndices(*tileset);
        // Auto-tiling without the one-way cells: they neither become wall shapes nor shape their neighbours.
        removeOneWayTiles(cells);
        map->loadMapFromArray(cells, width, height, _pathToTileset, tileset->tileWidth, tileset->tileHeight, mode,
                              tileset->firstGID, 1, 1);
        map->useScaleHack = false;
        map->pixelPerfectPosition = false;
        map->set_pixelPerfectRender(false);
        // Puts the one-way cells back at their old positions once the other cells have their
        // shapes.
        replaceOneWayTiles(*map, layerCells);
        if (isMain) mainTileMap = map;
        processOneWayTiles(*map);

        // Only the presence of the property counts, not its value. A layer with both properties
        // goes to the overlay, and neither kind is added to the maps that collideWithLevel tests.
        if (layer->properties->contains("overlay")) {
            overlayTiles->add(map);
        } else if (layer->properties->contains("nocollide")) {
            backgroundTiles->add(map);
        } else {
            // The list comes into being with the first colliding layer; without one it stays
            // unset, and collideWithLevel reports no hit.
            if (!collidableTileLayers) collidableTileLayers.emplace();
            foregroundTiles->add(map);
            collidableTileLayers->push_back(map);
        }
    }
}

// Runs before any tilemap is made. Types are compared in lower case, as in loadEntities, so an
// object counted here is also created there; boxes and spikes do not count as robots.
void TiledLevel::checkEntities() const {
    int starts = 0;
    int robots = 0;
    for (const auto& object : entityLayer->objects) {
        const std::string type = lower(object->type);
        if (type == "player_start") ++starts;
        if (isRobotType(type)) ++robots;
    }
    if (starts != 1) refuse("the layer \"Entities\" holds " + std::to_string(starts) + " player starts, not one");
    if (robots == 0) refuse("the layer \"Entities\" holds no robot");
}

void TiledLevel::refuse(const std::string& reason) const {
    throw lang::Error("Level " + _path + ": " + reason);
}

void TiledLevel::generateBackground() {
    // Without a nocollide layer, the main map's data and size supply a background map, so that the
    // palette patterns have cells to be painted on.
    if (backgroundTiles->length == 0) {
        auto map = lang::make<arc::ArcTilemap>();
        map->loadMapFromArray(*mainTileMap->getData(true), mainTileMap->widthInTiles, mainTileMap->heightInTiles,
                              _pathToTileset, 16, 16);
        backgroundTiles->add(map);
    }
    for (const auto& member : *backgroundTiles->members) {
        auto map = std::dynamic_pointer_cast<arc::ArcTilemap>(member);
        // The group holds basic objects of different kinds, and loadImageObject adds sprites to
        // it; only tilemaps can be painted.
        if (!map) continue;
        const int w = map->widthInTiles;
        const int h = map->heightInTiles;
        switch (palette) {
            case 1:
                map->set_visible(false);
                break;
            case 2:
                // Horizontal stripes: frame 35 in the even rows and 34 in the odd ones.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) map->setTile(x, y, y % 2 == 0 ? BG_TOP_RIGHT : BG_TOP_LEFT, true);
                break;
            case 3:
                // The same two frames as vertical stripes, chosen by column.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) map->setTile(x, y, x % 2 == 0 ? BG_TOP_RIGHT : BG_TOP_LEFT, true);
                break;
            case 4:
                // Each step places one 2 x 2 picture, starting at cell (1, 1). In a 5 x 5 map the
                // pictures start at 1 and 3 and cover rows and columns 1 to 4; row 0 and column 0
                // keep their cells.
                for (int y = 1; y < h; y += 2) {
                    for (int x = 1; x < w; x += 2) {
                        map->setTile(x, y, BG_TOP_LEFT, true);
                        map->setTile(x + 1, y, BG_TOP_RIGHT, true);
                        map->setTile(x, y + 1, BG_BOTTOM_LEFT, true);
                        map->setTile(x + 1, y + 1, BG_BOTTOM_RIGHT, true);
                    }
                }
                break;
            default:
                return;
        }
    }
}

void TiledLevel::getOneWayIndices(const arc::TiledTileSet& tileset) {
    for (const auto& [id, properties] : tileset.tileProps) {
        if (!properties || !properties->contains("oneway")) continue;
        // Tile properties are stored under the id within the tileset, while map cells hold global
        // ids, so the id is converted before it is kept.
        const int gid = tileset.toGid(id);
        // Layers can share a tileset, which would otherwise add the same numbers once for each
        // layer.
        if (!isOneWay(gid)) oneWayTiles.push_back(gid);
    }
}

bool TiledLevel::isOneWay(int value) const {
    return std::find(oneWayTiles.begin(), oneWayTiles.end(), value) != oneWayTiles.end();
}

void TiledLevel::removeOneWayTiles(std::vector<int>& cells) const {
    for (int& cell : cells) {
        if (isOneWay(cell)) cell = 0;
    }
}

void TiledLevel::replaceOneWayTiles(arc::ArcTilemap& map, const std::vector<int>& layerCells) const {
    for (size_t i = 0; i < layerCells.size(); ++i) {
        if (!isOneWay(layerCells[i])) continue;
        // Auto-tiling is switched off around the write so that the cell gets exactly this tile
        // number and not a shape worked out from its neighbours.
        map.auto_ = arc::ArcTilemapAutoTiling::OFF;
        map.setTileByIndex(static_cast<int>(i), layerCells[i], true);
        map.auto_ = arc::ArcTilemapAutoTiling::ALT;
    }
}

void TiledLevel::processOneWayTiles(arc::ArcTilemap& map) const {
    // Leaves the upper side as the only one that collides, for one tile number at a time. Tile
    // properties are set on a single map, so each new map needs this call.
    for (int value : oneWayTiles) map.setTileProperties(value, arc::ArcObject::UP, nullptr, nullptr, 1);
}

void TiledLevel::removeSpecialTiles(std::vector<int>& cells) const {
    for (int& cell : cells) {
        if (cell > lastRegularTileIndex) cell = 0;
    }
}

// Works from the main layer's saved numbers, so the map given must have the same cell order and
// size. Numbers up to lastRegularTileIndex are left as they are in the map.
void TiledLevel::replaceSpecialTiles(arc::ArcTilemap& map) const {
    for (size_t i = 0; i < originalMainArray.size(); ++i) {
        if (originalMainArray[i] <= lastRegularTileIndex) continue;
        map.auto_ = arc::ArcTilemapAutoTiling::OFF;
        map.setTileByIndex(static_cast<int>(i), originalMainArray[i], true);
        map.auto_ = arc::ArcTilemapAutoTiling::ALT;
    }
}

// Clears the cells equal to value to the right of x and returns how many there were; the cell at x
// is not touched. A 0 or a 1 ends the run, while other numbers are passed over and kept. For value
// 5 and x = 0, the row 5 5 7 5 0 5 becomes 5 0 7 0 0 5 and the result is 2.
int TiledLevel::expandToRight(int value, std::vector<int>& cells, int x, int y, int rowWidth) const {
    int count = 0;
    for (int i = x + 1; i < rowWidth; ++i) {
        const long j = long(y) * rowWidth + i;
        if (j < 0 || j >= long(cells.size()) || cells[j] == 0 || cells[j] == 1) break;
        if (cells[j] == value) {
            cells[j] = 0;
            ++count;
        }
    }
    return count;
}

bool TiledLevel::collideWithLevel(arc::ArcBasic* objectOrGroup, const OverlapNotify& notify,
                                  const OverlapProcess& process) {
    if (!collidableTileLayers) return false;
    // Without a process function of the caller's own, the quad tree's separating one is used.
    const OverlapProcess& separate = process ? process : arc::ArcQuadTree::separating();
    // A callback may destroy the level, which lets go of its list of maps and so ends the walk.
    bool          overlapped = false;
    lang::CallOut guard(*this);
    guard.each(*collidableTileLayers, [&](const auto& map) {
        overlapped = arc::ArcG::overlap(map.get(), objectOrGroup, notify, separate);
        // Returning false ends the walk, so the first map that overlaps decides the result and
        // later maps are not tested in this call.
        return !overlapped;
    });
    return overlapped;
}

void TiledLevel::loadEntities(arc::ArcGroup& group) {
    namespace robots = entities::magnetics::enemies;
    // Locked once and held through the loop, because the robots' constructors take the raw
    // pointer.
    auto owner = state.lock();
    for (const auto& object : entityLayer->objects) {
        const double                   x = object->x;
        const double                   y = entityY(*object);
        const std::string              type = lower(object->type);
        std::shared_ptr<arc::ArcBasic> entity;
        if (type == "player_start") {
            entity = lang::make<entities::invisible::PlayerSpawn>(x, y);
        } else if (type == "enemy") {
            entity = lang::make<robots::BasicEnemy>(owner.get(), x, y);
        } else if (type == "jumper") {
            entity = lang::make<robots::JumperBot>(owner.get(), x, y);
        } else if (type == "flyer") {
            entity = lang::make<robots::FlyerEnemy>(owner.get(), x, y);
        } else if (type == "hardflyer") {
            entity = lang::make<robots::HardFlyerEnemy>(owner.get(), x, y);
        } else if (type == "heavy") {
            entity = lang::make<robots::HeavyEnemy>(owner.get(), x, y);
        } else if (type == "bigbox") {
            entity = lang::make<entities::magnetics::BigBox>(x, y, getBoundsData(*object));
        } else if (type == "spikes") {
            entity = lang::make<entities::hazards::Spikes>(x, y, object->width);
        }
        // Types with no branch above, such as the bounds objects that getBoundsData reads, create
        // nothing and are skipped.
        if (entity) group.add(entity);
    }
}

std::shared_ptr<arc::TiledObjectLayer> TiledLevel::getEntityLayer() const {
    std::shared_ptr<arc::TiledObjectLayer> found;
    for (const auto& layer : layers) {
        auto objects = std::dynamic_pointer_cast<arc::TiledObjectLayer>(layer);
        // The loop does not stop at a match, so the last of several layers with this name is used.
        if (objects && lower(layer->name) == ENTITY_LAYER_NAME) found = objects;
    }
    if (!found) throw lang::Error("Entities layer not found");
    return found;
}

std::shared_ptr<arc::TiledObjectLayer> TiledLevel::getEnemyLayer() const {
    std::shared_ptr<arc::TiledObjectLayer> found;
    for (const auto& layer : layers) {
        auto objects = std::dynamic_pointer_cast<arc::TiledObjectLayer>(layer);
        // This name is compared exactly, unlike that of the entity layer, and a map without the
        // layer gives null instead of an exception.
        if (objects && layer->name == "enemies") found = objects;
    }
    return found;
}

// Finds the horizontal range for a box through a bounds object of the same name. An object at x =
// 64 with width 96 gives 64 to 160; its y and height are not used. The last match wins, and
// without one the result is empty.
std::optional<arc::ArcBounds<int>> TiledLevel::getBoundsData(const arc::TiledObject& box) const {
    std::optional<arc::ArcBounds<int>> bounds;
    for (const auto& object : entityLayer->objects) {
        if (lower(object->type) == "bounds" && object->name == box.name) {
            bounds.emplace(object->x, object->x + object->width);
        }
    }
    return bounds;
}

double TiledLevel::entityY(const arc::TiledObject& object) const {
    double y = object.y;
    // Tiled places a tile object by its bottom edge and other objects by their top. With a tile
    // height of 16, a tile object at y = 160 therefore gives 144; a gid of -1 marks an object
    // without a tile.
    if (object.gid != -1) {
        auto owner = getGidOwner(object.gid);
        if (!owner)
            refuse("the object \"" + object.name + "\" names tile " + std::to_string(object.gid) +
                   ", which no tileset holds");
        y -= owner->tileHeight;
    }
    return y;
}

std::shared_ptr<arc::TiledObjectLayer> TiledLevel::getCollectibleLayer() const {
    std::shared_ptr<arc::TiledObjectLayer> found;
    for (const auto& layer : layers) {
        auto objects = std::dynamic_pointer_cast<arc::TiledObjectLayer>(layer);
        if (objects && layer->name == "collectibles") found = objects;
    }
    if (!found) throw lang::Error("Collectible layer not found");
    return found;
}

std::vector<arc::ArcPoint*> TiledLevel::getPathData(const arc::TiledObject& object) const {
    constexpr double            GRID = Reg::TILE_WIDTH / 2.0;
    // Rounds a coordinate to the nearest multiple of half a tile: if that step is 8, then 21 / 8 =
    // 2.625 rounds to 3 and gives 24.
    auto                        snap = [](double c) { return GRID * lang::num::round(c / GRID); };
    std::vector<arc::ArcPoint*> path;
    for (const auto& line : entityLayer->objects) {
        if (line->objectType != arc::TiledObject::POLYLINE || line->name != object.name) continue;
        // A later polyline of the same name replaces an earlier one, whose points go back to the
        // pool first. The points returned at the end also come from the pool, and it is for the
        // caller to put them back.
        for (arc::ArcPoint* point : path) point->put();
        path.clear();
        if (!line->points) continue;
        for (const arc::ArcPoint* point : *line->points) {
            // Polyline points are relative to their object, so its position is added before
            // snapping.
            path.push_back(arc::ArcPoint::get(snap(point->get_x() + line->x), snap(point->get_y() + line->y)));
        }
    }
    return path;
}

arc::ArcPoint* TiledLevel::getPlayerPosition() const {
    // A pooled point that passes to the caller. It stays at (0, 0) if no start is found, though
    // construct accepts only a level with exactly one.
    arc::ArcPoint* position = arc::ArcPoint::get(0, 0);
    for (const auto& layer : layers) {
        auto objects = std::dynamic_pointer_cast<arc::TiledObjectLayer>(layer);
        if (!objects || lower(layer->name) != ENTITY_LAYER_NAME) continue;
        for (const auto& object : objects->objects) {
            if (lower(object->type) == "player_start") position->set(object->x, entityY(*object));
        }
    }
    return position;
}

std::shared_ptr<arc::TiledObject> TiledLevel::getObjectByName(const std::string&           name,
                                                              const arc::TiledObjectLayer& layer) const {
    for (const auto& object : layer.objects) {
        // The first object of that name is returned; a missing one throws, so the result needs no
        // check for absence.
        if (object->name == name) return object;
    }
    throw lang::Error("Object " + name + " not found in layer " + arc::TiledObjectLayer::CLASS_NAME);
}

bool TiledLevel::getBool(const arc::TiledObject& object, const std::string& property) {
    auto value = propertyOf(object, property);
    return value && lower(*value) == "true";
}

int TiledLevel::getInt(const arc::TiledObject& object, const std::string& property) {
    auto value = propertyOf(object, property);
    // A missing property gives -1 and text that is no number gives 0; a property written as -1
    // looks the same as a missing one.
    return value ? lang::num::parseInt(*value).value_or(0) : -1;
}

double TiledLevel::getFloat(const arc::TiledObject& object, const std::string& property) {
    auto value = propertyOf(object, property);
    return value ? lang::num::parseFloat(*value) : -1.0;
}

void TiledLevel::loadImages() {
    for (const auto& layer : layers) {
        auto image = std::dynamic_pointer_cast<arc::TiledImageLayer>(layer);
        if (!image) continue;
        auto sprite = lang::make<arc::ArcSprite>(image->x, image->y);
        sprite->loadGraphic(c_PATH_LEVEL_TILESHEETS + image->imagePath);
        imagesLayer->add(sprite);
    }
}

void TiledLevel::loadImageObject(const arc::TiledObject& object) {
    auto tileset = getTileSet("imageCollection");
    auto tile = tileset ? tileset->getImageSourceByGid(object.gid) : nullptr;
    if (!tile || !tile->source) {
        refuse("the object \"" + object.name + "\" names tile " + std::to_string(object.gid) +
               ", which has no image in a tileset \"imageCollection\"");
    }
    auto sprite = lang::make<arc::ArcSprite>(0, 0);
    sprite->loadGraphic("assets/tiled/" + *tile->source);
    if (sprite->get_width() != object.width || sprite->get_height() != object.height) {
        sprite->set_antialiasing(true);
        sprite->setGraphicSize(object.width, object.height);
    }
    const double height = sprite->get_height();
    sprite->set_x(object.x);
    // The object's y is its bottom edge, so the sprite moves up by its height: y = 200 and height
    // 32 give 168. The origin set next is the bottom left corner, the point about which Tiled
    // turns a tile object.
    sprite->set_y(object.y - height);
    sprite->origin->set(0, height);
    if (object.angle != 0) {
        sprite->set_angle(object.angle);
        sprite->set_antialiasing(true);
    }
    if (auto depth = propertyOf(object, "depth")) {
        // The depth is the scroll factor on both axes; without the property the sprite keeps its
        // own.
        const double factor = lang::num::parseFloat(*depth);
        sprite->scrollFactor->set(factor, factor);
    }
    backgroundTiles->add(sprite);
}

void TiledLevel::onDestroy() {
    // The loop goes over the addresses of the members so that the members themselves become null.
    // A group can still be null here if construct refused the level before making it.
    for (auto* group : {&imagesLayer, &foregroundTiles, &objectsGroup, &backgroundTiles, &overlayTiles}) {
        if (*group) (*group)->destroy();
        *group = nullptr;
    }
    // The main map and the collidable maps are also held outside the groups, so these references
    // have to be dropped too. Once the list is reset, collideWithLevel returns false.
    mainTileMap = nullptr;
    collidableTileLayers.reset();
    collisionArray = nullptr;
    enemyLayer = nullptr;
    entityLayer = nullptr;
    state.reset();
}

}  // namespace game::helpers::levelstuff
