#pragma once

#include <memory>
#include <optional>

#include "arc/math/ArcMatrix.h"
#include "arc/util/IArcDestroyable.h"
#include "dais/display/BlendMode.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"

namespace dais {
class BitmapData;
struct ColorTransform;
}  // namespace dais

namespace arc {

class ArcCamera;
class ArcTilemap;

/// The window of tiles one camera can show of one map: how many columns and rows at most, and where the last drawn
/// window started. On the bitmap render method it also holds the painted tiles of that window.
class ArcTilemapBuffer : public IArcDestroyable {
public:
    /// A camera of null means `ArcG::camera`.
    ArcTilemapBuffer(int tileWidth, int tileHeight, int widthInTiles, int heightInTiles, ArcCamera* camera = nullptr,
                     double scaleX = 1, double scaleY = 1);

    void resize(int tileWidth, int tileHeight, int widthInTiles, int heightInTiles, ArcCamera* camera = nullptr,
                double scaleX = 1, double scaleY = 1);
    /// Columns the camera's view can show (one more than it fits, never more than the map has).
    void updateColumns(int tileWidth, int widthInTiles, double scaleX = 1, ArcCamera* camera = nullptr);
    void updateRows(int tileHeight, int heightInTiles, double scaleY = 1, ArcCamera* camera = nullptr);
    /// Bitmap method: whether the map or the camera moved, scaled or resized since the last repaint.
    bool isDirty(ArcTilemap* tilemap, ArcCamera* camera);
    bool isPixelPerfectRender(ArcCamera* camera = nullptr) const;

    // bitmap method
    void draw(ArcCamera* camera, const dais::Point& point, double scaleX = 1, double scaleY = 1);
    void fill(uint32_t color = 0);
    void colorTransform(const dais::ColorTransform& transform);

    /// Offset of the last drawn window from the map's corner, in map pixels.
    double x = 0;
    double y = 0;
    /// Pixel size of the window.
    double width = 0;
    double height = 0;
    bool   dirty = false;
    int    rows = 0;
    int    columns = 0;
    /// Unset: follow the camera.
    std::optional<bool>               pixelPerfectRender;
    std::shared_ptr<dais::BitmapData> pixels;
    std::optional<dais::BlendMode>    blend;
    bool                              antialiasing = false;

protected:
    /// Disposes of the painted tiles and forgets the blend and the drawing transform.
    void onDestroy() override;

private:
    /// Tiles and pixels of the window along one axis.
    void fitAxis(bool horizontal, int tileSize, int tilesInMap, double scale, ArcCamera* camera);

    dais::Rectangle _flashRect;
    ArcMatrix       _matrix;
    double          _prevTilemapX = 0, _prevTilemapY = 0;
    double          _prevTilemapScaleX = 0, _prevTilemapScaleY = 0;
    double          _prevTilemapScrollX = 0, _prevTilemapScrollY = 0;
    double          _prevCameraScrollX = 0, _prevCameraScrollY = 0;
    double          _prevCameraScaleX = 0, _prevCameraScaleY = 0;
    int             _prevCameraWidth = 0, _prevCameraHeight = 0;
};

}  // namespace arc
