/*
 * Turns a grid of tile values into collisions and pictures. A loaded sheet fixes the tile size,
 * which times the scale gives the scaled cell size that lookups, rays, overlap tests and drawing
 * share. One tile object serves every cell of the same value, so overlap tests move it from cell
 * to cell. When drawing, each camera has a buffer at its own list position: with blitting the
 * buffer holds painted pixels that are redone when dirty, otherwise it only gives the size of the
 * visible window and quads are queued afresh. Camera and game size events merely raise a flag,
 * which the next draw acts on before it uses the buffers.
 */
#include "arc/tile/ArcTilemap.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/graphics/tile/ArcDrawQuadsItem.h"
#include "arc/math/ArcCallbackPoint.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/tile/ArcTile.h"
#include "arc/tile/ArcTilemapBuffer.h"
#include "arc/util/ArcColorTransformUtil.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/BitmapData.h"
#include "lang/CallOut.h"
#include "lang/Class.h"
#include "lang/Error.h"
#include "lang/Num.h"

namespace arc {

void ArcTilemap::construct() {
    offset = ArcPoint::get();
    ArcBaseTilemap::construct();
    // The callbacks hold this map, and every later change of the scale reaches the cell sizes and
    // buffers through them.
    scale = lang::make<ArcCallbackPoint>(ArcCallbackPoint::Callback::bind(this, &ArcTilemap::setScaleXCallback),
                                         ArcCallbackPoint::Callback::bind(this, &ArcTilemap::setScaleYCallback),
                                         ArcCallbackPoint::Callback::bind(this, &ArcTilemap::setScaleXYCallback));
    scale->set(1, 1);
    listen();
}

// Called once, from construct. The null checks let a map be made before the global front ends
// exist; such a map gets no notice from the one that was missing.
void ArcTilemap::listen() {
    if (ArcG::signals) {
        _listening +=
            ArcG::signals->gameResized->connect(ArcSignal2<int, int>::Listener::bind(this, &ArcTilemap::onGameResized));
    }
    if (ArcG::cameras) {
        // One listener serves all three camera signals, since each of them can leave the buffers
        // with the wrong size or at the wrong list position.
        auto cameraListener =
            ArcSignal1<std::shared_ptr<ArcCamera>>::Listener::bind(this, &ArcTilemap::onCameraChanged);
        for (const auto& signal :
             {ArcG::cameras->cameraAdded, ArcG::cameras->cameraRemoved, ArcG::cameras->cameraResized}) {
            _listening += signal->connect(cameraListener);
        }
    }
}

void ArcTilemap::onDestroy() {
    ArcDestroyUtil::destroyArray(&tileObjects());
    ArcDestroyUtil::destroyArray(&_buffers);
    // With null, set_frames returns before it touches the sheet, so the sheet's use has to be
    // given back by the separate call that follows.
    set_frames(nullptr);
    set_graphic(nullptr);
    scale = ArcDestroyUtil::destroy(scale);
    offset = ArcDestroyUtil::put(offset);
    _listening.disconnectAll();
    shader = nullptr;
    ArcBaseTilemap::onDestroy();
}

// Only a flag is set, so several camera changes between two draws cost a single refresh.
void ArcTilemap::onCameraChanged(std::shared_ptr<ArcCamera>) {
    _checkBufferChanges = true;
}

void ArcTilemap::onGameResized(int, int) {
    _checkBufferChanges = true;
}

// --- the base's hooks

void ArcTilemap::cacheGraphics(int tileWidth, int tileHeight, const ArcTilemapGraphic& tileGraphic) {
    // A ready collection wins over the other arguments: the requested tile sizes are ignored and
    // set_frames reads the size from the first frame.
    if (tileGraphic.frames) {
        set_frames(tileGraphic.frames);
        return;
    }
    // The built-in sheets are bitmap classes, which the graphic cache files under their class names.
    const ArcGraphicSource&     source = tileGraphic.source;
    std::shared_ptr<ArcGraphic> graph = source.bitmapClass() ? ArcGraphic::fromClass(source.bitmapClass())
                                        : ArcG::bitmap       ? ArcG::bitmap->add(source)
                                                             : nullptr;
    // A map without its sheet would load silently and show nothing: refuse it.
    if (!graph) throw lang::Error("Tile sheet \"" + source.text().value_or("null") + "\" could not be loaded");
    // For a sheet 128 wide and 16 high, sizes of 0 and 0 give tiles of 16 by 16, while 8 and 0
    // give 8 by 8. These values also stay in force if the cut yields no frames, because set_frames
    // then leaves the size alone.
    _tileWidth = tileWidth > 0 ? tileWidth : graph->height;
    _tileHeight = tileHeight > 0 ? tileHeight : _tileWidth;
    set_frames(ArcTileFrames::fromGraphic(graph, ArcPoint::get(_tileWidth, _tileHeight)));
}

// Without frames the existing tile objects are kept. Otherwise all are replaced, so pointers to
// earlier tiles must not be held across a reload.
void ArcTilemap::initTileObjects() {
    if (!_frames) return;
    ArcDestroyUtil::destroyArray(&tileObjects());
    // Values below the starting index have no frame but still need an object: 16 frames with a
    // starting index of 1 make 17 objects, for values 0 to 16.
    int count = _frames->get_numFrames() + get_startingIndex();
    for (int i = 0; i < count; ++i) {
        tileObjects().push_back(lang::make<ArcTile>(this, i, _tileWidth, _tileHeight, i >= get_drawIndex(),
                                                    i >= get_collideIndex() ? get_allowCollisions() : 0));
    }
}

// Needs the tile size and the grid size to be set already. Tiles 16 wide at scale 2 in a map 10
// wide give cells of 32 and a map width of 320.
void ArcTilemap::computeDimensions() {
    _scaledTileWidth = _tileWidth * scale->get_x();
    _scaledTileHeight = _tileHeight * scale->get_y();
    set_width(widthInTiles * _scaledTileWidth);
    set_height(heightInTiles * _scaledTileHeight);
    // Buffers sized for an earlier map would show a window of the wrong size.
    if (!_buffers.empty()) _checkBufferChanges = true;
}

void ArcTilemap::updateMap() {
    for (int i = 0; i < int(tileObjects().size()); ++i) updateTile(i);
}

void ArcTilemap::updateTile(int index) {
    ArcTile* tile = tileAt(index);
    if (!tile || !tile->get_visible()) return;
    // With a starting index of 1, value 3 shows frame 2, and value 0 gives -1 and so a null frame,
    // which the drawing code skips.
    int frame = index - get_startingIndex();
    tile->frame = _frames && frame >= 0 && frame < _frames->get_numFrames() ? _frames->frames[frame] : nullptr;
}

void ArcTilemap::setDirty(bool dirty) {
    // Without blitting the quads are queued again on every draw, so there are no stored pixels to
    // go stale.
    if (!ArcG::renderBlit) return;
    for (const auto& buffer : _buffers) {
        if (buffer) buffer->dirty = dirty;
    }
}

// Maps a world point to a cell index, or -1 outside the map. With 16 by 16 cells, 10 columns and
// the map at 0, 0, the point 35, 20 lies in row 1, column 2, which is index 12.
int ArcTilemap::getTileIndexByCoords(ArcPoint* coord) {
    double localX = coord->get_x() - get_x();
    double localY = coord->get_y() - get_y();
    // The point may go back to the pool here, so both coordinates are read beforehand.
    coord->putWeak();
    // The right and bottom edges count as outside, which keeps the column below widthInTiles. A
    // map of zero size also leaves here, before the divisions by the cell size.
    if (localX < 0 || localY < 0 || localX >= get_width() || localY >= get_height()) return -1;
    return lang::num::toInt(localY / _scaledTileHeight) * widthInTiles + lang::num::toInt(localX / _scaledTileWidth);
}

// The reverse of getTileIndexByCoords: index 12 in a map 10 wide with 16 by 16 cells gives 32, 16,
// or 40, 24 for the midpoint. The map must have at least one column, as the row comes from an
// integer division.
ArcPoint* ArcTilemap::getTileCoordsByIndex(int index, bool midpoint) {
    double    x = get_x() + lang::num::mod(index, widthInTiles) * _scaledTileWidth;
    const int row = index / widthInTiles;
    double    y = get_y() + row * _scaledTileHeight;
    if (midpoint) {
        x += _scaledTileWidth * 0.5;
        y += _scaledTileHeight * 0.5;
    }
    return ArcPoint::get(x, y);
}

std::optional<std::vector<ArcPoint*>> ArcTilemap::getTileCoords(int index, bool midpoint) {
    std::vector<ArcPoint*> points;
    int                    cells = get_data() ? int(get_data()->size()) : 0;
    for (int i = 0; i < cells; ++i) {
        if ((*get_data())[i] == index) points.push_back(getTileCoordsByIndex(i, midpoint));
    }
    if (points.empty()) return std::nullopt;
    return points;
}

// --- collision

bool ArcTilemap::overlapsWithCallback(ArcObject* object, const PairCallback& callback, bool flipCallbackParams,
                                      ArcPoint* position) {
    // A given position stands in for the map's own place throughout the test, without moving the
    // map.
    double cornerX = position ? position->get_x() : get_x();
    double cornerY = position ? position->get_y() : get_y();
    if (position) position->putWeak();
    // A destroyed object takes part in no test: its last position went with it.
    if (object->isDestroyed() || !get_data() || !(_scaledTileWidth > 0) || !(_scaledTileHeight > 0)) return false;
    // Worked out in doubles and limited to the map, so no object size or position can overflow an index.
    auto   cellBound = [](double value, int limit) { return value >= limit ? limit : value > 0 ? int(value) : 0; };
    // An object 10 wide at x 28 over cells 16 wide starts in column 1 and gets the exclusive end 1
    // + 1 + 1 = 3. Column 2 has to be tested as well, because the object reaches to 38.
    double left = std::floor((object->get_x() - cornerX) / _scaledTileWidth);
    double top = std::floor((object->get_y() - cornerY) / _scaledTileHeight);
    // One column and one row more than the object covers.
    int    endColumn = cellBound(left + std::ceil(object->get_width() / _scaledTileWidth) + 1, widthInTiles);
    int    endRow = cellBound(top + std::ceil(object->get_height() / _scaledTileHeight) + 1, heightInTiles);
    // The raw values may be negative or past the map. An object wholly to the right gets first and
    // end both equal to the column count, so the loop does nothing.
    int    firstColumn = cellBound(left, widthInTiles);
    int    firstRow = cellBound(top, heightInTiles);
    // The distance from the map's last position to the tested one. It is taken off each tile's
    // place below, so a tile's last position reflects the movement of the whole grid.
    double deltaX = cornerX - last->get_x();
    double deltaY = cornerY - last->get_y();
    bool   result = false;
    // The pair callback and a tile callback may destroy or drop this map or the object: the guard's step keeps both
    // to its end, and the pass ends once either is destroyed.
    lang::CallOut guard(*this);
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = firstColumn; column < endColumn; ++column) {
            int index = row * widthInTiles + column;
            // Checked again for every cell, since a callback may have replaced or shortened the
            // data while the loop bounds stay as they were.
            if (!get_data() || index >= int(get_data()->size())) continue;
            int value = (*get_data())[index];
            if (value < 0 || value >= int(tileObjects().size())) continue;
            // A callback may reload the map, which lets go of this tile: the guard's step keeps it.
            ArcTile* tile = tileObjects()[value].get();
            // The tile object is shared by all cells of this value, so its size and place must be
            // set before each test. They hold only until the next cell with that value.
            tile->set_width(_scaledTileWidth);
            tile->set_height(_scaledTileHeight);
            tile->set_x(cornerX + column * tile->get_width());
            tile->set_y(cornerY + row * tile->get_height());
            tile->last->set(tile->get_x() - deltaX, tile->get_y() - deltaY);
            // The comparisons are strict, so edges that merely touch do not overlap. This also
            // rejects cells of the extra row and column that the object does not reach.
            bool overlapFound = object->get_x() + object->get_width() > tile->get_x() &&
                                tile->get_x() + tile->get_width() > object->get_x() &&
                                object->get_y() + object->get_height() > tile->get_y() &&
                                tile->get_y() + tile->get_height() > object->get_y();
            // Read before any callback runs, so a callback that changes the tile's sides does not
            // alter how this cell is counted.
            bool solid = tile->get_allowCollisions() != 0;
            if (solid && callback) {
                // For a solid tile the callback's answer replaces the rectangle test, and it is
                // asked even when the rectangles do not overlap at this moment.
                overlapFound = flipCallbackParams ? callback(object, tile) : callback(tile, object);
                // This cell's answer has not been added to the result yet, so it is joined in
                // here.
                if (guard.destroyed() || object->isDestroyed()) return result || overlapFound;
            }
            if (!overlapFound) continue;
            // Tiles that are not solid can still run their own callback below, but they never make
            // the whole test true.
            if (solid) result = true;
            if (tile->callbackFunction && (!tile->filter || tile->filter->isInstance(object))) {
                // The shared tile does not otherwise know which cell was hit, so the index is
                // stored before its callback can ask. A tile without a filter reacts to every
                // object.
                tile->mapIndex = index;
                tile->callbackFunction(tile, object);
                if (guard.destroyed() || object->isDestroyed()) return result;
            }
        }
    }
    return result;
}

// Walks from start to end in equal steps and returns true when no solid cell is met. False means
// blocked, with the entry point put in the result if one was passed.
bool ArcTilemap::ray(ArcPoint* start, ArcPoint* end, ArcPoint* result, double resolution) {
    // The smaller cell side sets the step, so a higher resolution samples more finely. With cells
    // of 16 and resolution 1, a distance of 100 takes 7 steps of about 14.3.
    double step = std::min(_scaledTileWidth, _scaledTileHeight) / resolution;
    double deltaX = end->get_x() - start->get_x();
    double deltaY = end->get_y() - start->get_y();
    double distance = std::sqrt(deltaX * deltaX + deltaY * deltaY);
    // Equal end points or a cell size of zero give no steps. The divisions below are then by zero
    // in floating point, but the loop never uses their values and the ray counts as clear.
    int    steps = step > 0 ? lang::num::ceilInt(distance / step) : 0;
    double stepX = deltaX / steps;
    double stepY = deltaY / steps;
    // Begins one step before the start, in coordinates relative to the map, because the loop
    // advances before it tests. The first sample is therefore the start itself.
    double curX = start->get_x() - stepX - get_x();
    double curY = start->get_y() - stepY - get_y();
    start->putWeak();
    end->putWeak();
    for (int i = 0; i < steps; ++i) {
        curX += stepX;
        curY += stepY;
        // Samples outside the map are passed over rather than ending the walk, since the ray may
        // enter the map later.
        if (curX < 0 || curX >= get_width() || curY < 0 || curY >= get_height()) continue;
        int tileX = lang::num::floorInt(curX / _scaledTileWidth);
        int tileY = lang::num::floorInt(curY / _scaledTileHeight);
        if (getTileCollisions(getTileByIndex(tileY * widthInTiles + tileX)) == 0) continue;
        // The entry point: where the last step crossed the cell's vertical side, else its horizontal side.
        double cornerX = tileX * lang::num::toInt(_scaledTileWidth);
        double cornerY = tileY * lang::num::toInt(_scaledTileHeight);
        double lastX = curX - stepX;
        double lastY = curY - stepY;
        // Only the side facing the ray can be the entry: moving left into a cell from 32 to 48
        // means crossing 48, moving right means crossing 32.
        double q = cornerX + (deltaX < 0 ? _scaledTileWidth : 0);
        // For a vertical ray stepX is 0 and this becomes infinite or not a number. The range check
        // then fails and the horizontal side is tried instead.
        double ry = lastY + stepY * ((q - lastX) / stepX);
        if (cornerY <= ry && ry <= cornerY + _scaledTileHeight) {
            if (result) result->set(q, ry);
            return false;
        }
        q = cornerY + (deltaY < 0 ? _scaledTileHeight : 0);
        double rx = lastX + stepX * ((q - lastY) / stepY);
        if (cornerX <= rx && rx <= cornerX + _scaledTileWidth) {
            if (result) result->set(rx, q);
            return false;
        }
        return true;
    }
    return true;
}

std::shared_ptr<ArcSprite> ArcTilemap::tileToSprite(int tileX, int tileY, int newTile,
                                                    const SpriteFactory& spriteFactory) {
    // Wrapping arithmetic is used because a plain overflow of signed integers is undefined in C++.
    ArcTile* tile = tileAt(getTileByIndex(lang::num::addWrap(tileX, lang::num::mulWrap(tileY, widthInTiles))));
    std::shared_ptr<ArcImageFrame> image;
    if (tile && tile->get_visible() && tile->frame) {
        image = ArcImageFrame::fromFrame(tile->frame);
    } else {
        // A cell with nothing to show still gets an empty frame of tile size, so the factory
        // receives an image of the right dimensions either way. The rectangle is pooled and is put
        // back right after use.
        ArcRect* size = ArcRect::get(0, 0, _tileWidth, _tileHeight);
        image = ArcImageFrame::fromEmptyFrame(_graphic, size);
        size->put();
    }
    ArcTileSpriteProperties properties;
    properties.graphic = image;
    properties.x = tileX * _tileWidth * scale->get_x() + get_x();
    properties.y = tileY * _tileHeight * scale->get_y() + get_y();
    properties.scale = ArcPoint::get(scale->get_x(), scale->get_y());
    properties.alpha = _alpha;
    properties.blend = _blend;
    std::shared_ptr<ArcSprite> sprite = spriteFactory ? spriteFactory(properties) : defaultTileToSprite(properties);
    // Done last, so a factory runs while the cell still holds its old value. A negative value
    // leaves the cell as it is.
    if (newTile >= 0) setTile(tileX, tileY, newTile);
    return sprite;
}

std::shared_ptr<ArcSprite> ArcTilemap::defaultTileToSprite(ArcTileSpriteProperties& properties) {
    auto sprite = lang::make<ArcSprite>(properties.x, properties.y);
    sprite->set_frames(properties.graphic);
    if (properties.scale) {
        sprite->scale->set(properties.scale->get_x(), properties.scale->get_y());
        // The values have been copied into the sprite, so the pooled point goes back. Clearing the
        // field keeps the caller from returning it a second time.
        properties.scale->put();
        properties.scale = nullptr;
    }
    sprite->set_alpha(properties.alpha);
    sprite->set_blend(properties.blend);
    return sprite;
}

// --- drawing

void ArcTilemap::draw() {
    if (!_graphic) return;
    // Must come before the camera loop, because the windows drawn there take their rows and
    // columns from the buffers.
    if (_checkBufferChanges) {
        refreshBuffers();
        _checkBufferChanges = false;
    }
    const std::shared_ptr<ArcCameraList>& cameras = get_cameras();
    if (!cameras) return;
    for (size_t i = 0; i < cameras->size(); ++i) {
        ArcCamera* camera = (*cameras)[i].get();
        if (!camera || !camera->get_visible() || !camera->get_exists() || !isOnScreen(camera)) continue;
        // Buffers are matched to cameras by list position and made on first need, so positions of
        // cameras skipped so far can stay null.
        if (i >= _buffers.size()) _buffers.resize(i + 1);
        if (!_buffers[i]) _buffers[i] = createBuffer(camera);
        ArcTilemapBuffer* buffer = _buffers[i].get();
        if (!ArcG::renderBlit) {
            drawTilemap(buffer, camera);
            continue;
        }
        // The painted pixels outlive the draw. While the buffer is not dirty only its place on the
        // screen is worked out again, which is much cheaper than painting every tile.
        if (buffer->isDirty(this, camera)) drawTilemap(buffer, camera);
        getScreenPosition(scratchPoint(), camera);
        // The buffer covers just a window of the map, and its x and y hold that window's distance
        // from the map's corner. drawTilemap sets them, so any repaint has to come first.
        _flashPoint.x = scratchPoint()->get_x() - offset->get_x() + buffer->x;
        _flashPoint.y = scratchPoint()->get_y() - offset->get_y() + buffer->y;
        buffer->draw(camera, _flashPoint, scale->get_x(), scale->get_y());
    }
}

bool ArcTilemap::isOnScreen(ArcCamera* camera) {
    if (!camera) camera = ArcG::camera.get();
    if (!camera) return false;
    double x = get_x() - offset->get_x() - scrollFactor->get_x() * camera->scroll->get_x();
    double y = get_y() - offset->get_y() - scrollFactor->get_y() * camera->scroll->get_y();
    scratchPoint()->set(x, y);
    double w = widthInTiles * _scaledTileWidth;
    double h = heightInTiles * _scaledTileHeight;
    // A map that only touches the edge of the view counts as off screen, and draw then skips that
    // camera.
    return x + w > camera->viewOffsetX && x < camera->viewOffsetWidth && y + h > camera->viewOffsetY &&
           y < camera->viewOffsetHeight;
}

void ArcTilemap::drawTilemap(ArcTilemapBuffer* buffer, ArcCamera* camera) {
    getScreenPosition(scratchPoint(), camera);
    _helperPoint.x = scratchPoint()->get_x() - offset->get_x();
    _helperPoint.y = scratchPoint()->get_y() - offset->get_y();
    // Rounding down the map's corner once, not each tile, keeps the spacing between tiles
    // unchanged.
    if (isPixelPerfectRender(camera)) {
        _helperPoint.x = std::floor(_helperPoint.x);
        _helperPoint.y = std::floor(_helperPoint.y);
    }
    double viewX = camera->scroll->get_x() * scrollFactor->get_x() - get_x() - offset->get_x() + camera->viewOffsetX;
    double viewY = camera->scroll->get_y() * scrollFactor->get_y() - get_y() - offset->get_y() + camera->viewOffsetY;
    // A window never reaches past the map, whatever size the buffer was made for.
    int columns = std::min(buffer->columns, widthInTiles);
    int rows = std::min(buffer->rows, heightInTiles);
    // Keeps the whole window inside the map. In a map 100 columns wide with a window of 22, a view
    // starting at column 93 is moved back to 78, and one left of the map starts at 0. As columns
    // never exceeds the map's width, the upper limit cannot be negative.
    int offsetX = std::min(std::max(lang::num::floorInt(viewX / _scaledTileWidth), 0), widthInTiles - columns);
    int offsetY = std::min(std::max(lang::num::floorInt(viewY / _scaledTileHeight), 0), heightInTiles - rows);
    if (ArcG::renderBlit) {
        drawTilesBlit(buffer, offsetX, offsetY, columns, rows);
    } else {
        bool colored = _alpha != 1 || _color != 0xFFFFFF;
        bool hasColorOffsets = ArcColorTransformUtil::hasRGBAOffsets(colorTransform);
        auto item = camera->startQuadBatch(_graphic, colored, hasColorOffsets, _blend, _antialiasing, shader);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                int      index = (offsetY + r) * widthInTiles + offsetX + c;
                ArcTile* tile = tileAt(getTileByIndex(index));
                if (!tile || !tile->get_visible() || !tile->frame || tile->frame->type == ArcFrame::EMPTY) continue;
                const std::shared_ptr<ArcFrame>& frame = tile->frame;
                double    drawX = _helperPoint.x + lang::num::mod(index, widthInTiles) * _scaledTileWidth;
                const int row = index / widthInTiles;
                double    drawY = _helperPoint.y + row * _scaledTileHeight;
                // The matrix is a member reused for all tiles, so it must be reset or the previous
                // tile's transform would carry over.
                _matrix.identity();
                if (frame->angle != 0) frame->prepareMatrix(_matrix);
                double scaleX = scale->get_x();
                double scaleY = scale->get_y();
                if (useScaleHack) {
                    // For a frame 16 wide under a total camera scale of 2 this adds 1/32. The tile
                    // grows by 16/32 = 0.5 in map units, which is one pixel on the screen.
                    scaleX += 1 / (frame->sourceSize->get_x() * camera->totalScaleX);
                    scaleY += 1 / (frame->sourceSize->get_y() * camera->totalScaleY);
                }
                // Scaling comes before moving, as the draw position is already in scaled units and
                // would otherwise be multiplied again.
                _matrix.scale(scaleX, scaleY);
                _matrix.translate(drawX, drawY);
                item->addQuad(frame, _matrix, &colorTransform);
            }
        }
    }
    buffer->x = offsetX * _scaledTileWidth;
    buffer->y = offsetY * _scaledTileHeight;
    buffer->dirty = false;
}

// Paints the window's tiles at their unscaled size. The map's scale is applied later, when draw
// passes it to the buffer.
void ArcTilemap::drawTilesBlit(ArcTilemapBuffer* buffer, int offsetX, int offsetY, int columns, int rows) {
    // Skipped cells paint nothing, so without clearing first the tiles of an earlier window would
    // show through.
    buffer->fill(0);
    dais::Point paintPoint;
    for (int r = 0; r < rows; ++r) {
        paintPoint.x = 0;
        for (int c = 0; c < columns; ++c) {
            ArcTile* tile = tileAt(getTileByIndex((offsetY + r) * widthInTiles + offsetX + c));
            if (tile && tile->get_visible() && tile->frame && tile->frame->type != ArcFrame::EMPTY && buffer->pixels) {
                tile->frame->paint(buffer->pixels, &paintPoint, true);
            }
            paintPoint.x += _tileWidth;
        }
        paintPoint.y += _tileHeight;
    }
    // Tint and alpha are worked into the painted pixels as a whole, so any change to them requires
    // a full repaint.
    if (_alpha != 1 || _color != 0xFFFFFF) buffer->colorTransform(colorTransform);
    buffer->blend = _blend;
}

std::shared_ptr<ArcTilemapBuffer> ArcTilemap::createBuffer(ArcCamera* camera) {
    auto buffer = std::make_shared<ArcTilemapBuffer>(_tileWidth, _tileHeight, widthInTiles, heightInTiles, camera,
                                                     scale->get_x(), scale->get_y());
    // A new buffer copies the present settings. Later changes reach it through the setters, which
    // go over the existing buffers.
    buffer->pixelPerfectRender = get_pixelPerfectRender();
    buffer->antialiasing = _antialiasing;
    return buffer;
}

void ArcTilemap::refreshBuffers() {
    const std::shared_ptr<ArcCameraList>& cameras = get_cameras();
    if (!cameras) return;
    for (size_t i = 0; i < cameras->size(); ++i) {
        ArcCamera* camera = (*cameras)[i].get();
        if (i < _buffers.size() && _buffers[i]) {
            _buffers[i]->resize(_tileWidth, _tileHeight, widthInTiles, heightInTiles, camera, scale->get_x(),
                                scale->get_y());
            continue;
        }
        if (i >= _buffers.size()) _buffers.resize(i + 1);
        _buffers[i] = createBuffer(camera);
    }
}

// Drops all buffers without making new ones; the next draw creates them again with the settings of
// that time.
void ArcTilemap::updateBuffers() {
    ArcDestroyUtil::destroyArray(&_buffers);
}

void ArcTilemap::follow(ArcCamera* camera, int border, bool updateWorld) {
    if (!camera) camera = ArcG::camera.get();
    if (!camera) return;
    // The border is taken off both sides: a map 160 wide with cells of 16 and a border of 1 gives
    // bounds starting 16 in and 128 wide.
    camera->setScrollBoundsRect(get_x() + border * _scaledTileWidth, get_y() + border * _scaledTileHeight,
                                get_width() - border * _scaledTileWidth * 2,
                                get_height() - border * _scaledTileHeight * 2, updateWorld);
}

// --- settings

std::shared_ptr<ArcFramesCollection> ArcTilemap::set_frames(const std::shared_ptr<ArcFramesCollection>& value) {
    _frames = value;
    // Clearing the frames leaves the sheet and the tile size in place.
    if (!value) return value;
    // A collection without frames keeps the tile size found so far.
    if (!value->frames.empty()) {
        _tileWidth = lang::num::toInt(value->frames[0]->sourceSize->get_x());
        _tileHeight = lang::num::toInt(value->frames[0]->sourceSize->get_y());
    }
    _flashRect = dais::Rectangle(0, 0, _tileWidth, _tileHeight);
    // The tile size and the sheet must be in place before postGraphicLoad, as the tile objects are
    // built from that size.
    set_graphic(value->parent);
    postGraphicLoad();
    return value;
}

std::shared_ptr<ArcGraphic> ArcTilemap::set_graphic(const std::shared_ptr<ArcGraphic>& value) {
    if (value != _graphic) {
        // Held: the old sheet may be freed by its last use going.
        std::shared_ptr<ArcGraphic> old = _graphic;
        if (value) value->set_useCount(value->get_useCount() + 1);
        if (old) old->set_useCount(old->get_useCount() - 1);
    }
    _graphic = value;
    return value;
}

double ArcTilemap::set_alpha(double value) {
    // Values outside 0 to 1 are limited, so 1.5 is stored and returned as 1.
    _alpha = value < 0 ? 0 : value > 1 ? 1 : value;
    updateColorTransform();
    return _alpha;
}

uint32_t ArcTilemap::set_color(uint32_t value) {
    // An unchanged colour returns early and so spares the blit buffers a repaint.
    if (value == _color) return _color;
    _color = value;
    updateColorTransform();
    return _color;
}

void ArcTilemap::updateColorTransform() {
    if (_alpha != 1 || _color != 0xFFFFFF) {
        // Splits the colour into factors: 0xFF8000 gives red 1, green about 0.502 and blue 0. Bits
        // above the lowest 24 do not enter the factors.
        ArcColorTransformUtil::setMultipliers(colorTransform, ((_color >> 16) & 0xFF) / 255.0,
                                              ((_color >> 8) & 0xFF) / 255.0, (_color & 0xFF) / 255.0, _alpha);
    } else {
        ArcColorTransformUtil::setMultipliers(colorTransform, 1, 1, 1, 1);
    }
    setDirty();
}

std::optional<dais::BlendMode> ArcTilemap::set_blend(std::optional<dais::BlendMode> value) {
    // The blend mode is copied into a buffer only when it is painted, so a repaint is needed for
    // the new mode to take effect.
    setDirty();
    _blend = value;
    return value;
}

bool ArcTilemap::set_antialiasing(bool value) {
    for (const auto& buffer : _buffers) {
        if (buffer) buffer->antialiasing = value;
    }
    _antialiasing = value;
    return value;
}

bool ArcTilemap::set_pixelPerfectRender(bool value) {
    for (const auto& buffer : _buffers) {
        if (buffer) buffer->pixelPerfectRender = value;
    }
    return ArcObject::set_pixelPerfectRender(value);
}

int ArcTilemap::set_allowCollisions(int value) {
    // Tiles copy the sides when they are made, so existing ones are updated here, while the value
    // stored at the end serves tiles made later.
    for (const auto& tile : tileObjects()) {
        if (tile && tile->index >= get_collideIndex()) tile->set_allowCollisions(value);
    }
    return ArcObject::set_allowCollisions(value);
}

void ArcTilemap::setScaleXCallback(ArcPoint* point) {
    rescaleAxis(true, point->get_x());
}

void ArcTilemap::setScaleYCallback(ArcPoint* point) {
    rescaleAxis(false, point->get_y());
}

void ArcTilemap::rescaleAxis(bool horizontal, double factor) {
    if (horizontal) {
        // Starts from the unscaled tile size, so repeated changes do not build up: scale 2 and
        // then 3 on tiles 16 wide gives 48, not 96.
        _scaledTileWidth = _tileWidth * factor;
        set_width(_scaledTileWidth * widthInTiles);
    } else {
        _scaledTileHeight = _tileHeight * factor;
        set_height(_scaledTileHeight * heightInTiles);
    }
    const std::shared_ptr<ArcCameraList>& cameras = get_cameras();
    if (!cameras) return;
    // Only buffers that already exist are adjusted, as a missing one takes the current scale when
    // createBuffer makes it.
    for (size_t i = 0; i < cameras->size() && i < _buffers.size(); ++i) {
        if (!_buffers[i]) continue;
        ArcCamera* camera = (*cameras)[i].get();
        if (horizontal) {
            _buffers[i]->updateColumns(_tileWidth, widthInTiles, factor, camera);
        } else {
            _buffers[i]->updateRows(_tileHeight, heightInTiles, factor, camera);
        }
    }
}

void ArcTilemap::setScaleXYCallback(ArcPoint* point) {
    setScaleXCallback(point);
    setScaleYCallback(point);
}

}  // namespace arc
