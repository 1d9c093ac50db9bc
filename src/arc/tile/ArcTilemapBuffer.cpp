/*
 * Works out how many tiles of a map a camera's view can hold and, when `ArcG::renderBlit` is set,
 * keeps a bitmap of that size and puts it on the camera. The constructor goes through `resize`,
 * which fits both axes first, because the bitmap's size follows from `columns` and `rows`. Size
 * changes raise `dirty`, and `isDirty` also raises it when the map or camera differs from the
 * remembered values. The flag then stays up until a caller clears it.
 */
#include "arc/tile/ArcTilemapBuffer.h"

#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/math/ArcCallbackPoint.h"
#include "arc/math/ArcPoint.h"
#include "arc/tile/ArcTilemap.h"
#include "dais/display/BitmapData.h"
#include "lang/Num.h"

namespace arc {
namespace {

// The tiles one axis of a view can show: one more than fit, as the window rarely starts on a tile edge, but never
// more than the map has.
int visibleTiles(double viewSize, int tileSize, double scale, int tilesInMap) {
    if (tilesInMap < 0) tilesInMap = 0;
    // A view of 320 with tiles of 16 gives 20 + 1 = 21 tiles at scale 1 and 10 + 1 = 11 at scale
    // 2; a map of 15 tiles limits the first result to 15.
    int tiles = lang::num::ceilInt(viewSize / (tileSize * scale)) + 1;
    return tiles > tilesInMap ? tilesInMap : tiles;
}

}  // namespace

ArcTilemapBuffer::ArcTilemapBuffer(int tileWidth, int tileHeight, int widthInTiles, int heightInTiles,
                                   ArcCamera* camera, double scaleX, double scaleY) {
    resize(tileWidth, tileHeight, widthInTiles, heightInTiles, camera, scaleX, scaleY);
}

void ArcTilemapBuffer::resize(int tileWidth, int tileHeight, int widthInTiles, int heightInTiles, ArcCamera* camera,
                              double scaleX, double scaleY) {
    updateColumns(tileWidth, widthInTiles, scaleX, camera);
    updateRows(tileHeight, heightInTiles, scaleY, camera);
    // The other render method needs only the measures; `fitAxis` has already raised `dirty` for
    // it.
    if (!ArcG::renderBlit) return;
    int bitmapWidth = columns * tileWidth;
    int bitmapHeight = rows * tileHeight;
    // The bitmap holds unscaled tiles, as the scale is applied in `draw`, so a change of scale
    // replaces it only when the tile counts change. A bitmap of the right size is kept.
    if (pixels && (pixels->get_width() != bitmapWidth || pixels->get_height() != bitmapHeight)) {
        pixels->dispose();
        pixels = nullptr;
    }
    // An axis without tiles leaves `pixels` null, which the drawing methods check for.
    if (!pixels && bitmapWidth > 0 && bitmapHeight > 0) {
        pixels = lang::make<dais::BitmapData>(bitmapWidth, bitmapHeight, true, 0u);
        _flashRect = dais::Rectangle(0, 0, bitmapWidth, bitmapHeight);
    }
    dirty = true;
}

void ArcTilemapBuffer::updateColumns(int tileWidth, int widthInTiles, double scaleX, ArcCamera* camera) {
    fitAxis(true, tileWidth, widthInTiles, scaleX, camera);
}

void ArcTilemapBuffer::updateRows(int tileHeight, int heightInTiles, double scaleY, ArcCamera* camera) {
    fitAxis(false, tileHeight, heightInTiles, scaleY, camera);
}

void ArcTilemapBuffer::fitAxis(bool horizontal, int tileSize, int tilesInMap, double scale, ArcCamera* camera) {
    if (!camera) camera = ArcG::camera.get();
    // With no camera at all the view counts as 0, which still gives one tile if the map has one.
    double view = camera ? (horizontal ? camera->viewWidth : camera->viewHeight) : 0;
    int    tiles = visibleTiles(view, tileSize, scale, tilesInMap);
    // Unlike the bitmap, the extent includes the scale: 21 tiles of 16 at scale 1.5 make 504.
    double extent = lang::num::toInt(tiles * tileSize * scale);
    (horizontal ? columns : rows) = tiles;
    (horizontal ? width : height) = extent;
    dirty = true;
}

bool ArcTilemapBuffer::isDirty(ArcTilemap* tilemap, ArcCamera* camera) {
    double  now[] = {tilemap->get_x(),
                     tilemap->get_y(),
                     tilemap->scale->get_x(),
                     tilemap->scale->get_y(),
                     tilemap->scrollFactor->get_x(),
                     tilemap->scrollFactor->get_y(),
                     camera->scroll->get_x(),
                     camera->scroll->get_y(),
                     camera->scaleX,
                     camera->scaleY,
                     double(camera->get_width()),
                     double(camera->get_height())};
    // The order must match `now`. The last two values of `now` have no partner here, since the
    // camera's size is remembered as integers and compared on its own.
    double* remembered[] = {&_prevTilemapX,       &_prevTilemapY,       &_prevTilemapScaleX, &_prevTilemapScaleY,
                            &_prevTilemapScrollX, &_prevTilemapScrollY, &_prevCameraScrollX, &_prevCameraScrollY,
                            &_prevCameraScaleX,   &_prevCameraScaleY};
    for (int i = 0; i < 10; ++i) dirty = dirty || *remembered[i] != now[i];
    dirty = dirty || _prevCameraWidth != camera->get_width() || _prevCameraHeight != camera->get_height();
    // Nothing is lost by storing only when dirty: otherwise all the values are equal already.
    if (dirty) {
        for (int i = 0; i < 10; ++i) *remembered[i] = now[i];
        _prevCameraWidth = camera->get_width();
        _prevCameraHeight = camera->get_height();
    }
    return dirty;
}

bool ArcTilemapBuffer::isPixelPerfectRender(ArcCamera* camera) const {
    if (pixelPerfectRender) return *pixelPerfectRender;
    if (!camera) camera = ArcG::camera.get();
    return camera && camera->pixelPerfectRender;
}

void ArcTilemapBuffer::draw(ArcCamera* camera, const dais::Point& point, double scaleX, double scaleY) {
    if (!pixels) return;
    dais::Point position = point;
    bool        pixelPerfect = isPixelPerfectRender(camera);
    // Floor rounds the same way on both sides of zero: -0.5 becomes -1 and 0.5 becomes 0.
    if (pixelPerfect) position = dais::Point(std::floor(position.x), std::floor(position.y));
    // A plain pixel copy can neither scale nor blend, and needs a whole-pixel position; other
    // cases go through the matrix.
    if (pixelPerfect && scaleX == 1 && scaleY == 1 && !blend) {
        camera->copyPixels(nullptr, pixels, &_flashRect, position, nullptr, std::nullopt, true);
        return;
    }
    _matrix.identity();
    // Scaling comes before moving, so the position itself is not scaled: an x of 10 stays 10 at
    // scale 2, where the other order would give 20.
    _matrix.scale(scaleX, scaleY);
    _matrix.translate(position.x, position.y);
    camera->drawPixels(nullptr, pixels, _matrix, nullptr, blend, antialiasing);
}

void ArcTilemapBuffer::fill(uint32_t color) {
    if (pixels) pixels->fillRect(_flashRect, color);
}

void ArcTilemapBuffer::colorTransform(const dais::ColorTransform& transform) {
    if (pixels) pixels->colorTransform(_flashRect, transform);
}

void ArcTilemapBuffer::onDestroy() {
    if (pixels) pixels->dispose();
    pixels = nullptr;
    blend = std::nullopt;
    _matrix.identity();
    _flashRect = dais::Rectangle();
}

}  // namespace arc
