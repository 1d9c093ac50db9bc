#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "arc/math/ArcMatrix.h"
#include "arc/tile/ArcBaseTilemap.h"
#include "arc/util/ArcSignal.h"
#include "dais/display/BlendMode.h"
#include "dais/geom/ColorTransform.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"

namespace arc {

class ArcCallbackPoint;
class ArcFramesCollection;
class ArcGraphic;
class ArcGraphicsShader;
class ArcImageFrame;
class ArcSprite;
class ArcTilemapBuffer;

/// What `tileToSprite` hands to a sprite factory: the cell's look and place, and the map's scale, alpha and blend.
struct ArcTileSpriteProperties {
    std::shared_ptr<ArcImageFrame> graphic;
    double                         x = 0;
    double                         y = 0;
    /// A pooled copy of the map's scale; the factory takes it over.
    ArcPoint*                      scale = nullptr;
    double                         alpha = 1;
    std::optional<dais::BlendMode> blend;
};

/// The drawable, collidable grid map: a tile sheet cut into frames, one tile object per value, a pixel size under
/// a scale, colour, alpha, blend and shader, and one draw buffer per camera. Each draw adds one quad per visible
/// cell of every camera's window to that camera's batch; objects collide with its solid cells one by one.
class ArcTilemap : public ArcBaseTilemap {
public:
    static constexpr const char* CLASS_NAME = "arc.tile.ArcTilemap";
    using SpriteFactory = std::function<std::shared_ptr<ArcSprite>(ArcTileSpriteProperties&)>;

    ArcTilemap() = default;

protected:
    friend struct lang::MakeAccess;
    /// An empty map listening to game resizes and to camera additions, removals and resizes.
    void construct();

public:
    /// Releases tile objects, buffers, the sheet's use, the scale and offset points and the listeners.
    void onDestroy() override;

    // the base's hooks
    void updateTile(int index) override;
    /// A frame collection is taken as it is; any other source is cut into tiles (width 0: the sheet's height,
    /// height 0: the width). A source that yields no graphic throws lang::Error.
    void      cacheGraphics(int tileWidth, int tileHeight, const ArcTilemapGraphic& tileGraphic) override;
    void      initTileObjects() override;
    void      updateMap() override;
    void      computeDimensions() override;
    int       getTileIndexByCoords(ArcPoint* coord) override;
    ArcPoint* getTileCoordsByIndex(int index, bool midpoint = true) override;
    bool      ray(ArcPoint* start, ArcPoint* end, ArcPoint* result = nullptr, double resolution = 1) override;
    bool      overlapsWithCallback(ArcObject* object, const PairCallback& callback = nullptr,
                                   bool flipCallbackParams = false, ArcPoint* position = nullptr) override;
    void      setDirty(bool dirty = true) override;

    // tile queries
    /// New pooled points, one per cell holding the value, in cell order; null when none does.
    std::optional<std::vector<ArcPoint*>> getTileCoords(int index, bool midpoint = true);
    /// A sprite with the cell's look at the cell's place; then the cell takes `newTile` unless it is negative.
    std::shared_ptr<ArcSprite>        tileToSprite(int tileX, int tileY, int newTile = 0,
                                                   const SpriteFactory& spriteFactory = nullptr);
    static std::shared_ptr<ArcSprite> defaultTileToSprite(ArcTileSpriteProperties& properties);

    // drawing
    void                              draw() override;
    bool                              isOnScreen(ArcCamera* camera = nullptr) override;
    void                              drawTilemap(ArcTilemapBuffer* buffer, ArcCamera* camera);
    std::shared_ptr<ArcTilemapBuffer> createBuffer(ArcCamera* camera);
    /// Resizes (or creates) the buffer of every camera of the map.
    void refreshBuffers();
    void updateBuffers();
    /// Restricts the camera's scroll (default `ArcG::camera`) to the map less a border of tiles.
    void follow(ArcCamera* camera = nullptr, int border = 0, bool updateWorld = true);

    // settings
    const std::shared_ptr<ArcFramesCollection>& get_frames() const { return _frames; }
    /// Takes the tile size from the first frame, the sheet from the collection, and rebuilds the tile objects.
    std::shared_ptr<ArcFramesCollection> set_frames(const std::shared_ptr<ArcFramesCollection>& value);
    const std::shared_ptr<ArcGraphic>&   get_graphic() const { return _graphic; }
    /// Moves the map's one use from the old sheet to the new one.
    std::shared_ptr<ArcGraphic>    set_graphic(const std::shared_ptr<ArcGraphic>& value);
    double                         get_alpha() const { return _alpha; }
    double                         set_alpha(double value);
    uint32_t                       get_color() const { return _color; }
    uint32_t                       set_color(uint32_t value);
    std::optional<dais::BlendMode> get_blend() const { return _blend; }
    std::optional<dais::BlendMode> set_blend(std::optional<dais::BlendMode> value);
    bool                           get_antialiasing() const { return _antialiasing; }
    bool                           set_antialiasing(bool value);
    bool                           set_pixelPerfectRender(bool value) override;
    /// Only the tile types from `_collideIndex` up take the new sides.
    int  set_allowCollisions(int value) override;
    void updateColorTransform();

    // signal listeners
    void onCameraChanged(std::shared_ptr<ArcCamera> camera);
    void onGameResized(int width, int height);

    /// Draws each tile about one screen pixel larger, so no seams show between tiles.
    bool useScaleHack = true;
    /// Scale of the whole map; a change resizes the map and the buffers.
    std::shared_ptr<ArcCallbackPoint> scale;
    /// Subtracted from the map's screen position when drawn; pooled.
    ArcPoint*                          offset = nullptr;
    dais::ColorTransform               colorTransform;
    std::shared_ptr<ArcGraphicsShader> shader;

private:
    friend struct ArcTilemapTestAccess;

    // scratch and per-camera state
    dais::Point                                    _flashPoint;
    dais::Rectangle                                _flashRect;
    std::vector<std::shared_ptr<ArcTilemapBuffer>> _buffers;
    int                                            _tileWidth = 0;
    int                                            _tileHeight = 0;
    double                                         _scaledTileWidth = 0;
    double                                         _scaledTileHeight = 0;
    dais::Point                                    _helperPoint;
    ArcMatrix                                      _matrix;
    /// Cameras, the game size or the map's size changed since the last draw: the next one refreshes the buffers.
    bool _checkBufferChanges = false;

    void setScaleXCallback(ArcPoint* scale);
    void setScaleYCallback(ArcPoint* scale);
    void setScaleXYCallback(ArcPoint* scale);
    /// Tile size, map size and buffer windows along one axis after a scale change.
    void rescaleAxis(bool horizontal, double factor);
    /// Game resizes and camera additions, removals and resizes, held until destroy or the map is let go.
    void listen();
    void drawTilesBlit(ArcTilemapBuffer* buffer, int offsetX, int offsetY, int columns, int rows);

    std::shared_ptr<ArcFramesCollection> _frames;
    std::shared_ptr<ArcGraphic>          _graphic;
    uint32_t                             _color = 0xFFFFFF;
    double                               _alpha = 1;
    std::optional<dais::BlendMode>       _blend;
    bool                                 _antialiasing = false;
    /// The signals listened to; they may go before the map does (at the end of the program).
    lang::Connections _listening;
};

}  // namespace arc
